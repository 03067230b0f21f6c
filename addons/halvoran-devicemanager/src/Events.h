/*
 * Declares the events that the addon emits to JavaScript, each with its name and typed fields.
 * Device events carry three lists, volume and mute events one value, and the warning event a list
 * of codes.
 */
#pragma once

#include <vector>

#include "addons/halvoran-devicemanager/src/Records.h"
#include "libs/nectra/src/Event.h"

namespace HALVORAN_DEVICEMANAGER {

using DeviceList = std::vector<DeviceInfo>;

// The changed devices come first, then the list before and the list after. When "tv" joins
// "speaker", the fields hold [tv], [speaker] and [speaker, tv]; when it leaves, the last two swap.
// The tests read fields by position, so the order matters.
NECTRA_EVENT(Callback_videoDeviceAdded, "VIDEO_DEVICE_ADDED", (DeviceList, deviceAddArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_videoDeviceRemove, "VIDEO_DEVICE_REMOVE", (DeviceList, deviceRmvArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_recordingDeviceAdded, "RECORDING_DEVICE_ADDED", (DeviceList, deviceAddArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_recordingDeviceRemove, "RECORDING_DEVICE_REMOVE", (DeviceList, deviceRmvArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_playbackDeviceAdded, "PLAYBACK_DEVICE_ADDED", (DeviceList, deviceAddArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_playbackDeviceRemove, "PLAYBACK_DEVICE_REMOVE", (DeviceList, deviceRmvArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_captureCardDeviceAdded, "CAPTURE_CARD_DEVICE_ADDED", (DeviceList, deviceAddArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_captureCardDeviceRemove, "CAPTURE_CARD_DEVICE_REMOVE", (DeviceList, deviceRmvArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
// Signals are announced apart from the capture cards themselves, with the same three lists.
NECTRA_EVENT(Callback_captureCardSignalAdded, "CAPTURE_CARD_SIGNAL_ADDED", (DeviceList, deviceAddArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));
NECTRA_EVENT(Callback_captureCardSignalRemove, "CAPTURE_CARD_SIGNAL_REMOVE", (DeviceList, deviceRmvArr),
             (DeviceList, devicePreArr), (DeviceList, deviceCurArr));

// A single field holds the new volume: a speaker set to 42% gives 42.
NECTRA_EVENT(Callback_playbackVolumeChange, "PLAYBACK_VOLUME_CHANGE", (int64_t, volume));
// Listeners know an event by its text, so the spelling here and below is part of the interface.
NECTRA_EVENT(Callback_recorderVolumeIncreace, "RECORDER_VOLUME_INCREACE", (int64_t, volume));
NECTRA_EVENT(Callback_recorderVolumeDecreace, "RECORDER_VOLUME_DECREACE", (int64_t, volume));
// `onHeadsetMute` emits this for the current microphone's headset, with true for mute.
NECTRA_EVENT(Callback_recordingMuteStateChange, "RECORDING_MUTE_STATE_CHANGE", (bool, mute));
// A list, so one event can report several findings, such as 3 and 5 when both microphone and
// camera are missing.
NECTRA_EVENT(Callback_onWarning, "ON_WARNING", (std::vector<WarningCode>, code));

}  // namespace HALVORAN_DEVICEMANAGER
