// Everything that this addon tells JavaScript after a call has returned. index.d.ts says when each is sent.
// Any thread may emit them; nothing here needs Node.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "addons/halvoran-vireo/src/Records.h"
#include "libs/nectra/src/Event.h"

namespace HALVORAN_VIREO {

// The local user's connection.
NECTRA_EVENT(Callback_joinChannelSuccess, "JOIN_CHANNEL_SUCCESS", (std::string, channel), (std::string, uid),
             (int64_t, elapsed));
// Has the same fields as the first join, so only the name tells the two apart.
NECTRA_EVENT(Callback_rejoinChannelSuccess, "REJOIN_CHANNEL_SUCCESS", (std::string, channel),
             (std::string, uid), (int64_t, elapsed));
// Carries no fields: the name is the whole message.
NECTRA_EVENT(Callback_connectionInterrupted, "CONNECTION_INTERRUPTED");
NECTRA_EVENT(Callback_connectionLost, "CONNECTION_LOST");
NECTRA_EVENT(Callback_websocketDisconnect, "WEBSOCKET_DISCONNECT");
// Warnings and errors carry the same single field, so a listener must go by the event's name to
// know which kind of code it has.
NECTRA_EVENT(Callback_warning, "WARNING", (int64_t, errorCode));
NECTRA_EVENT(Callback_error, "ERROR", (int64_t, errorCode));

// The other users.
NECTRA_EVENT(Callback_userJoin, "USER_JOIN", (std::string, uid), (int64_t, elapsed));
// The reason is a code of the engine kit, passed on as it is. UserOfflineReason names no values to
// compare it with.
NECTRA_EVENT(Callback_userLeave, "USER_LEAVE", (std::string, uid), (UserOfflineReason, reason));
// True means off here, the opposite sense to isEnabled in the four events after the next.
NECTRA_EVENT(Callback_userMuteAudio, "USER_MUTE_AUDIO", (std::string, uid), (bool, muted));
NECTRA_EVENT(Callback_userMuteVideo, "USER_MUTE_VIDEO", (std::string, uid), (bool, muted));
NECTRA_EVENT(Callback_userEnableLocalAudio, "USER_ENABLE_LOCAL_AUDIO", (std::string, uid), (bool, isEnabled));
NECTRA_EVENT(Callback_userEnableLocalVideo, "USER_ENABLE_LOCAL_VIDEO", (std::string, uid), (bool, isEnabled));
NECTRA_EVENT(Callback_userEnableAudio, "USER_ENABLE_AUDIO", (std::string, uid), (bool, isEnabled));
NECTRA_EVENT(Callback_userEnableVideo, "USER_ENABLE_VIDEO", (std::string, uid), (bool, isEnabled));

// Streams.
NECTRA_EVENT(Callback_streamAdded, "STREAM_ADDED", (std::string, uid), (std::string, streamId),
             (bool, isScreen), (std::vector<Resolution>, solutions));
// Repeats uid, streamId and isScreen from streamAdded, enough to find the entry to drop, and
// leaves out the resolutions.
NECTRA_EVENT(Callback_streamRemoved, "STREAM_REMOVED", (std::string, uid), (std::string, streamId),
             (bool, isScreen));
// Names the stream but not its user, so a listener that needs the user must remember the pair from
// streamAdded.
NECTRA_EVENT(Callback_streamSubscribed, "STREAM_SUBSCRIBED", (StreamSubscribedState, state),
             (std::string, streamId), (StreamSubscribedConfig, config));
// Names the user but not the stream, so the event alone does not tell which of a user's streams
// changed.
NECTRA_EVENT(Callback_streamSizeChange, "STREAM_SIZE_CHANGE", (std::string, uid), (int64_t, width),
             (int64_t, height), (int64_t, rotation));

// Frames.
NECTRA_EVENT(Callback_firstLocalVideoFrame, "FIRST_LOCAL_VIDEO_FRAME", (int64_t, width), (int64_t, height),
             (int64_t, elapsed));
// Unlike the local event above, it says whose frame it is. The field is id here, not uid.
NECTRA_EVENT(Callback_firstRemoteVideoFrame, "FIRST_REMOTE_VIDEO_FRAME", (std::string, id), (int64_t, width),
             (int64_t, height), (int64_t, elapsed));
NECTRA_EVENT(Callback_firstRemoteAudioFrame, "FIRST_REMOTE_AUDIO_FRAME", (std::string, id),
             (int64_t, elapsed));
// One for each frame, of which a full outbox drops some: the next tells as much.
NECTRA_FRAME_EVENT(Callback_serverVideoFrame, "SERVER_VIDEO_FRAME", (ServerVideoFrame, videoFrame));
// Takes the same record as serverVideoFrame, so the name alone marks a screen. The record holds
// sizes and strides but no pixels.
NECTRA_FRAME_EVENT(Callback_serverScreenFrame, "SERVER_SCREEN_FRAME", (ServerVideoFrame, videoFrame));
// Not a frame event, since a later one would not make up for a lost one: each tells what was added
// or removed. With kClearAll the list can be empty, as leaveMeeting sends it.
NECTRA_EVENT(Callback_shareMemoryUpdate, "SHARE_MEMORY_UPDATE", (ShareMemoryOperation, op),
             (std::vector<ShareMemoryDiff>, diffs));

// Periodic reports.
NECTRA_EVENT(Callback_rtcStats, "RTC_STATS", (RTCStats, rtcStats));
// Reports on one user, with a code for each direction: tx for sending and rx for receiving. The
// codes are the engine kit's own.
NECTRA_EVENT(Callback_networkQuality, "NETWORK_QUALITY", (std::string, uid), (NetworkQuality, txQuality),
             (NetworkQuality, rxQuality));
// One event covers a list of users, each with a volume, and gives the total beside it.
NECTRA_EVENT(Callback_audioVolumeChange, "AUDIO_VOLUME_CHANGE", (std::vector<AudioVolumeChangeData>, infos),
             (int64_t, totalVolume));

/// PNG data URLs by the id of a display or a window.
using ThumbnailMap = std::unordered_map<double, std::string>;

// Sharing.
NECTRA_EVENT(Callback_screenCaptureStatus, "SCREEN_CAPTURE_STATUS", (ShareStatus, status),
             (SharePauseCause, pauseCause));
NECTRA_EVENT(Callback_shareCaptureCardSize, "SHARE_CAPTURE_CARD_SIZE", (int64_t, width), (int64_t, height));
// The whole map goes out in one event. Its keys are doubles, as JavaScript numbers are, which hold
// integers exactly up to 2^53.
NECTRA_EVENT(Callback_desktopThumbnail, "DESKTOP_THUMBNAIL", (ThumbnailMap, thumbnailMap));
NECTRA_EVENT(Callback_windowThumbnail, "WINDOW_THUMBNAIL", (ThumbnailMap, thumbnailMap));

}  // namespace HALVORAN_VIREO
