// The meeting: joins a channel, sends and receives media, shares a screen, and hands video to other processes.
//
// A function that answers a `Result` passes the engine's own on. Between `destroy` and `init` there is no
// engine; such a function then does nothing and answers 0. The share functions (`sc*`) are the exception: they
// still start and stop a real capture then, with its border and its statuses, though no stream carries it.

/// <reference types="node" />
import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** 0 success, -1 failure, -2 bad argument, -3 not possible now, -4 no such device, -5 the uid is in use. */
export type Result = number;

/** 1 sends and receives, as at first; 2 only receives. */
export type ClientRole = number;

/** How a picture is brought to a profile's size: 0 fit, 1 stretch, 2 crop. */
export type ScaleMode = number;

/** 0 the user left, 1 the connection to the user broke. */
export type UserOfflineReason = number;

/** 0 success, 1 no such stream. */
export type StreamSubscribedState = number;

/** Codes of an engine that crosses a network. */
export type AudioProfileType = number;
export type NetworkQuality = number;
export type VireoVendorType = number;

/** 0 trace, 1 debug, 2 info, 3 warning, 4 error. Any other number is info. */
export type LogLevel = number;

/** 1 started, 2 paused, 3 resumed, 4 ended by itself. */
export type ShareStatus = 1 | 2 | 3 | 4;

/** 1 not paused, 2 by `scSharePause`; the window is 3 off screen, 4 moving, 5 on another desktop. */
export type SharePauseCause = 1 | 2 | 3 | 4 | 5;

/** 1 one window by its native handle, 2 windows of a process. */
export type ShareIgnoreWindowType = 1 | 2;

/** 0 these regions are new, 1 these regions are no longer valid, 2 no region is. */
export type ShareMemoryOperation = 0 | 1 | 2;

/** A size in which a camera is offered. */
export interface Resolution {
  width: number;
  height: number;
  maxKbps: number;
  frameRate: number;
  scaleMode: ScaleMode;
}

/** The shared-memory region that carries a stream's frames. In a removal only `sid` is sure to be set. */
export interface ShareMemoryDiff {
  sid: string;
  /** The stream's owner; empty for the preview. In the removal of a screen, "_screen_suffix" follows it. */
  uid: string;
  /**
   * Bytes per frame, with its header: what the stream's first frame needs, and at least a 720p frame. A larger
   * frame later gets a new region. A frame that no region of 64 MiB could hold is not shared, and the regions of
   * one process reserve at most a quarter of /dev/shm in all: beyond that a region holds fewer frames, and a
   * stream that finds no room has no region until others have gone.
   */
  bufferSize: number;
  isScreen: boolean;
  /** The region's name. */
  path: string;
  /** Frames that the region holds. */
  bufferNumber: number;
}

/** Describes an I420 frame. Its pixels travel through shared memory only. */
export interface ServerVideoFrame {
  /** Empty for the local user. */
  uid: string;
  width: number;
  height: number;
  yStride: number;
  uStride: number;
  vStride: number;
  /** The engine's frame type; 0 for I420. */
  type: number;
  /** Degrees clockwise. */
  rotation: number;
  /** Bytes in the three planes, with `(height + 1) / 2` rows (rounded down) in each chroma plane. */
  bufferSize: number;
}

export interface StreamSubscribedConfig {
  subscribeVideo: boolean;
  subscribeAudio: boolean;
  /** Index into the stream's solutions. */
  videoIndex: number;
}

/** Totals count from the join, rates from the last report. */
export interface RTCStats {
  /** Seconds. */
  duration: number;
  txBytes: number;
  rxBytes: number;
  txKBitRate: number;
  rxKBitRate: number;
  txAudioKBitRate: number;
  rxAudioKBitRate: number;
  txVideoKBitRate: number;
  rxVideoKBitRate: number;
  /** The local user included. */
  userCount: number;
  /** Percent of all cores, used by this process and by the whole machine. */
  cpuAppUsage: number;
  cpuTotalUsage: number;
}

export interface AudioVolumeChangeData {
  uid: string;
  /** 0 to 255. */
  volume: number;
}

/** A display. Positions are global. */
export interface DesktopInfo {
  id: number;
  /** The id again. */
  handle: number;
  /** 1 for the primary display, otherwise 0. */
  primary: number;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** A window that can be shared. Positions are global. */
export interface WindowInfo {
  id: number;
  pid: number;
  /** The id again. */
  handle: number;
  application: string;
  title: string;
  x: number;
  y: number;
  width: number;
  height: number;
  /** The application's icon, as a PNG data URL. */
  icon: string;
}

/** Windows to keep out of the window list and out of shared desktops. Every field is needed for both types. */
export interface ShareIgnoredWindow {
  ignoreType: ShareIgnoreWindowType;
  /** Type 1: the window's native handle, of 8 bytes. */
  windowHandle: Buffer;
  /** Type 2: this process's windows with one of these titles, and all its menus and panels. */
  windowPid: number;
  windowTitles: string[];
}

export interface CaptureFrameResolutionLimit {
  maxResolutionWidth: number;
  maxResolutionHeight: number;
}

export interface Dns {
  domain: string;
  ip: string;
}

/** PNG data URLs by id. */
export type ThumbnailMap = Record<number, string>;

/** `elapsed` is the milliseconds since `joinMeeting`. */
export interface Events extends RuntimeEvents {
  /** The local user is in the channel. */
  JOIN_CHANNEL_SUCCESS(channel: string, uid: string, elapsed: number): void;
  /** The connection was cut, as by `disconnect`. */
  CONNECTION_INTERRUPTED(): void;
  /** The local user is back in the channel, as after `connect`. */
  REJOIN_CHANNEL_SUCCESS(channel: string, uid: string, elapsed: number): void;
  /** The connection could not be made again. */
  CONNECTION_LOST(): void;
  /** Only from an engine that crosses a network: its signalling connection ended. */
  WEBSOCKET_DISCONNECT(): void;
  /** A device did not start: 1 the camera, 2 the microphone, 3 the speaker. */
  WARNING(errorCode: number): void;
  /** The engine failed outside a call. */
  ERROR(errorCode: Result): void;

  /** Another user came, or was there before. */
  USER_JOIN(uid: string, elapsed: number): void;
  /** Another user is gone. */
  USER_LEAVE(uid: string, reason: UserOfflineReason): void;
  /** That user called `muteLocalAudioStream`. */
  USER_MUTE_AUDIO(uid: string, muted: boolean): void;
  /** That user called `muteLocalVideoStream`. */
  USER_MUTE_VIDEO(uid: string, muted: boolean): void;
  /** That user called `enableLocalAudio`. */
  USER_ENABLE_LOCAL_AUDIO(uid: string, isEnabled: boolean): void;
  /** That user called `enableLocalVideo`. */
  USER_ENABLE_LOCAL_VIDEO(uid: string, isEnabled: boolean): void;
  /** That user called `enableAudio` or `disableAudio`. */
  USER_ENABLE_AUDIO(uid: string, isEnabled: boolean): void;
  /** That user called `enableVideo` or `disableVideo`. */
  USER_ENABLE_VIDEO(uid: string, isEnabled: boolean): void;

  /** A user, the local one included, publishes a camera and microphone, or a screen. */
  STREAM_ADDED(uid: string, streamId: string, isScreen: boolean, solutions: Resolution[]): void;
  /** Follows the removal of the stream's region. */
  STREAM_REMOVED(uid: string, streamId: string, isScreen: boolean): void;
  /** The outcome of `subscribe`, `unsubscribe` or an automatic subscription. */
  STREAM_SUBSCRIBED(state: StreamSubscribedState, streamId: string, config: StreamSubscribedConfig): void;
  /** A remote picture changed its size or rotation. */
  STREAM_SIZE_CHANGE(uid: string, width: number, height: number, rotation: number): void;

  /** The local camera delivered its first picture. */
  FIRST_LOCAL_VIDEO_FRAME(width: number, height: number, elapsed: number): void;
  /** The first picture from the camera of the user `id` arrived. */
  FIRST_REMOTE_VIDEO_FRAME(id: string, width: number, height: number, elapsed: number): void;
  /** The first sound from the user `id` arrived. */
  FIRST_REMOTE_AUDIO_FRAME(id: string, elapsed: number): void;
  /** Sent for every camera frame, whether or not it reaches shared memory. */
  SERVER_VIDEO_FRAME(videoFrame: ServerVideoFrame): void;
  /** The same for every frame of a shared screen. */
  SERVER_SCREEN_FRAME(videoFrame: ServerVideoFrame): void;
  /**
   * Regions came or have to go. Pass it to this addon's `doUpdateShareMemory` and to that of
   * `halvoran/rtc-client` in the process that shows the video. No region is freed, and a stream that has outgrown
   * its region, or whose region somebody cut short, stands still, until that is done. Each removal is announced
   * once.
   */
  SHARE_MEMORY_UPDATE(op: ShareMemoryOperation, diffs: ShareMemoryDiff[]): void;

  /** Once a second while in a channel. */
  RTC_STATS(rtcStats: RTCStats): void;
  /** Who was heard since the last report. `totalVolume` is that of the loudest. */
  AUDIO_VOLUME_CHANGE(infos: AudioVolumeChangeData[], totalVolume: number): void;
  /** Only from an engine that crosses a network. */
  NETWORK_QUALITY(uid: string, txQuality: NetworkQuality, rxQuality: NetworkQuality): void;

  /**
   * A desktop or window share changed its state. `scShareStop` is not reported; answer status 4 with it. Nothing of a
   * share comes after its end (its status 4, or the call that stopped it), not even what was on its way then.
   */
  SCREEN_CAPTURE_STATUS(status: ShareStatus, pauseCause: SharePauseCause): void;
  /** The size in which a card is captured, once for each share. */
  SHARE_CAPTURE_CARD_SIZE(width: number, height: number): void;
  /** The answer to `scGetDesktopThumbnailAllAsync`. */
  DESKTOP_THUMBNAIL(thumbnailMap: ThumbnailMap): void;
  /** The answer to `scGetWindowThumbnailAllAsync`. */
  WINDOW_THUMBNAIL(thumbnailMap: ThumbnailMap): void;
}

// The engine

/**
 * Starts the logs in `logPath`, screen capture and the engine, with the current camera, microphone and speaker.
 * Only engines with the same `appId` meet. Calling it again keeps the engine, but stops a running share and
 * chooses the devices anew. Always 0.
 *
 * @param serverName Which server the client would reach. The engine kit never sees it: it is written in the log's
 *   "initEngine" line and, hashed, into the names of the regions that the received streams get, which stay unique
 *   whatever it is. The first `init` of an engine sets it; a later one keeps it.
 * @param enableRtcLog Whether the engine kit's own lines, such as why it dropped a participant, are written to the
 *   log "halvoran-RTCSDK". They go nowhere until `initRTCSDKLogger` has started that log. `enableRtcLog` changes it
 *   later.
 */
export function init(
  appId: string,
  logPath: string,
  serverName: string,
  enableRtcLog: boolean,
  logVersion: PCSDKLogVersion,
): number;

/** Stops a running share, leaves the channel and ends the engine. Regions last until the next `init`. Always 0. */
export function destroy(): number;

/** The engine's version. */
export function getRTCSDKVersion(): string;

/**
 * Sets the ticks a second, 20 at first. Events are delivered, and each stream writes at most one frame into shared
 * memory, once a tick. 0, or -1 for less than 1.
 */
export function setFPS(fps: number): number;

/** Makes desktop and window shares send the computer's sound, in the microphone's place. */
export function enableDebug(enable: boolean): void;

// Logs

/** Before `init`, names this addon's log. Also leaves a crash log in `logPath` on a fatal signal. 0 or -1. */
export function initNativeLogger(fileName: string, logPath: string, logVersion: PCSDKLogVersion): number;

/** Starts the log "halvoran-RTCSDK" for the engine's own lines. `fileName` is not used. 0 or -1. */
export function initRTCSDKLogger(fileName: string, logPath: string, logVersion: PCSDKLogVersion): number;

/** Whether the engine's own lines are written. The `init` that makes an engine sets this too. */
export function enableRtcLog(enable: boolean): void;

/** Writes a line to this addon's log. Always 0. */
export function nativeLog(level: LogLevel, message: string): number;

/** In production, "LOG" events shorten the value of a key "token". Always 0. */
export function setLogProduction(production: boolean): number;

// The channel

/**
 * Joins a channel as `uid`; "JOIN_CHANNEL_SUCCESS" follows. The token is never logged or reported. While another
 * process of the user takes its turn in joining, the join answers 0 at once and waits for up to 5 seconds: then
 * "JOIN_CHANNEL_SUCCESS" follows, or "ERROR" with -1 and the reason in this addon's log.
 *
 * @param info Free text about this join, such as the client's version, for whoever reads the logs. It is written
 *   in the log's "joinChannel" line and sent with the API report "joinChannel"; the engine kit ignores it.
 * @param traceId An id that ties this join to the client's own records. It is written in the log's "joinChannel"
 *   line only; the engine kit ignores it.
 */
export function joinMeeting(
  token: string,
  channelName: string,
  uid: string,
  info: string,
  traceId: string,
): Result;

/** Stops a running share and leaves the channel. "SHARE_MEMORY_UPDATE" with operation 2 follows. */
export function leaveMeeting(): Result;

/** Cuts the connection to the other users without leaving. Always 0. */
export function disconnect(): number;

/** Undoes `disconnect`. Always 0. */
export function connect(): number;

/** Whether the local user sends as well as receives. */
export function setClientRole(role: ClientRole): Result;

// Sending. Everything starts enabled and unmuted.

/** Turns on the camera and the reception of all video. */
export function enableVideo(): Result;

/** Turns off the camera and the reception of all video. */
export function disableVideo(): Result;

/** Turns on the microphone and the reception of all sound. */
export function enableAudio(): Result;

/** Turns off the microphone and the reception of all sound. */
export function disableAudio(): Result;

/** Takes up or frees the camera. */
export function enableLocalVideo(enable: boolean): Result;

/** Takes up or frees the microphone. */
export function enableLocalAudio(enable: boolean): Result;

/** A muted camera keeps running, but nothing is sent. */
export function muteLocalVideoStream(isMute: boolean): Result;

/** A muted microphone keeps running, but nothing is sent. */
export function muteLocalAudioStream(isMute: boolean): Result;

/** The sizes in which the camera is offered to subscribers. */
export function forceSetVideoProfiles(profiles: Resolution[]): Result;

// Receiving

/** Whether streams that appear from now on are subscribed to at once, as they are at first. Always 0. */
export function enableAutoSubscribe(isAuto: boolean): number;

/** `index` picks one of the stream's solutions. Always 0; "STREAM_SUBSCRIBED" has the outcome. */
export function subscribe(streamID: string, subAudio: boolean, subVideo: boolean, index: number): number;

/** Always 0; "STREAM_SUBSCRIBED" has the outcome. */
export function unsubscribe(streamID: string): number;

/** Holds back one user's pictures, leaving the subscriptions as they are. */
export function muteRemoteVideoStream(uid: string, isMute: boolean): Result;

/** Holds back one user's sound, leaving the subscriptions as they are. */
export function muteRemoteAudioStream(uid: string, isMute: boolean): Result;

/** Holds back everybody's pictures. */
export function muteAllRemoteVideoStreams(isMute: boolean): Result;

/** Holds back everybody's sound. */
export function muteAllRemoteAudioStreams(isMute: boolean): Result;

// The local pictures

/** Runs the camera and shows it as a stream with an empty uid. A join withdraws that stream. */
export function startPreview(): Result;

/** Ends the preview and withdraws its stream. */
export function stopPreview(): Result;

/** In a channel, also shows the local camera, as the local user's stream. Always 0. */
export function enableLocalPreview(): number;

/** Undoes `enableLocalPreview`. Always 0. */
export function disableLocalPreview(): number;

/** In a channel, also shows the shared screen, as the local user's screen stream. Always 0. */
export function setLocalScreenFrameCallback(enable: boolean): number;

// The engine's devices. `halvoran/devicemanager` lists the ids.

/** The id of the camera in use; empty when there is none. */
export function getVideoDevice(): string;

/** The id of the microphone in use; empty when there is none. */
export function getRecordingDevice(): string;

/** The id of the speaker in use; empty when there is none. */
export function getPlaybackDevice(): string;

/** Chooses the camera. A running capture moves to it. An empty id leaves the choice to the engine: the first camera. */
export function setVideoDevice(deviceID: string): Result;

/** Chooses the microphone. The system's default stays as it is. */
export function setRecordingDevice(deviceID: string): Result;

/** Chooses the speaker. The system's default stays as it is. */
export function setPlaybackDevice(deviceID: string): Result;

/** The microphone's volume, from 0 to 100; 0 on failure. */
export function getRecordingDeviceVolume(): number;

/** The speaker's volume, from 0 to 100; 0 on failure. */
export function getPlaybackDeviceVolume(): number;

/** Sets the microphone's volume, from 0 to 100. */
export function setRecordingDeviceVolume(volume: number): Result;

/** Sets the speaker's volume, from 0 to 100. */
export function setPlaybackDeviceVolume(volume: number): Result;

// Choosing what to share. These need `init`. A data URL ends after its prefix when there is no picture.

/** The displays, the primary one first. */
export function scGetDesktopList(): DesktopInfo[];

/** The windows that can be shared, without the ignored ones. */
export function scGetWindowList(): WindowInfo[];

/** A PNG data URL of a display, fitted into the given size. */
export function scGetDesktopThumbnail(id: number, width: number, height: number): string;

/**
 * A PNG data URL of a window, exactly the given size. A window whose shape is close to the thumbnail's (the narrower
 * ratio of the two scales at least 0.8 of the wider) is stretched whole; a window relatively wider than the thumbnail
 * shows its left part, and one relatively taller its top part, each at the thumbnail's smaller scale.
 */
export function scGetWindowThumbnail(id: number, width: number, height: number): string;

/** Pictures every display of the last `scGetDesktopList` and sends "DESKTOP_THUMBNAIL". Answers 0 at once. */
export function scGetDesktopThumbnailAllAsync(width: number, height: number): number;

/**
 * Pictures every window of the last `scGetWindowList`, each stretched or cropped as `scGetWindowThumbnail` does, and
 * sends "WINDOW_THUMBNAIL". Answers 0 at once.
 */
export function scGetWindowThumbnailAllAsync(width: number, height: number): number;

/** A PNG data URL of the icon of a window's application. */
export function scGetWindowIcon(windowId: number): string;

// Sharing. A start answers -1 when its source does not start or another share runs.

/** Shares a display, with a border around it. */
export function scShareDesktop(desktopId: number): Result;

/** Shares one window, also where it is covered. */
export function scShareWindow(windowId: number): Result;

/** Shares a capture card as the screen, in place of any other card. Its sound is also played locally. */
export function scShareCaptureCard(deviceID: string, enableAudio: boolean): Result;

/** Holds a desktop or window share's picture still. A card cannot be paused. */
export function scSharePause(): void;

/** Undoes `scSharePause`. */
export function scShareResume(): void;

/** Ends the share and its stream. */
export function scShareStop(): void;

/** Pictures a second, 5 at first. A card follows from its next share on, and does not start above 60. */
export function scSetCaptureFps(fps: number): void;

/** The pictures a second of desktop and window shares; 0 before `init`. */
export function scGetCaptureFps(): number;

/** The largest size sent, 1920 by 1080 at first. A card follows from its next share on. */
export function scSetCaptureFrameResolutionLimit(limit: CaptureFrameResolutionLimit): void;

/** For the running share only; each starts with the cursor shown. */
export function scShowCursor(show: boolean): void;

/** Keeps windows out of the window list and out of shared desktops, where what lies beneath them shows. */
export function scAddIgnoreWindow(window: ShareIgnoredWindow): void;

/** Undoes the `scAddIgnoreWindow` that had the same argument. */
export function scRemoveIgnoreWindow(window: ShareIgnoredWindow): void;

/**
 * Undoes every `scAddIgnoreWindow`. During a desktop or window share it also uncovers the share's border, which shows in
 * the shared picture until the border is opened again.
 */
export function scClearIgnoreWindow(): void;

// Shared memory. All but `enableFrameEncrypt` need `init`, and a new engine starts from the defaults.

/** Answers "SHARE_MEMORY_UPDATE": operation 1 frees the regions of these streams, 2 all regions, 0 nothing. */
export function doUpdateShareMemory(op: ShareMemoryOperation, diffs: ShareMemoryDiff[]): void;

/** Every region, as it was announced. */
export function getShareMemoryInfo(): ShareMemoryDiff[];

/** Removes the regions that a crashed process left behind, and all of this one's. Other paths are left alone. */
export function clearShareMemory(diffs: ShareMemoryDiff[]): void;

/**
 * How many frames each region made from now on holds: 1 at first. A number below 1 is taken as 1 and one above
 * 16 as 16, with a line in the log. A region holds at most 64 MiB, so one of large frames may hold fewer: its
 * diff's `bufferNumber` says how many.
 */
export function setMultiBufferNumber(num: number): void;

/** Writes only these users' camera frames into shared memory; '' is the local user. An empty list admits all. */
export function filterUserFrame(uids: string[]): void;

/** Scrambles the frames in shared memory, which is not encryption. Call it before the `init` that makes an engine. */
export function enableFrameEncrypt(enable: boolean): void;

// The process

/** Sets the name under which the system shows this process. 0 or -1. */
export function setProcessTitle(title: string): number;

/** The last title asked for, whether or not it was set; empty before the first. */
export function getProcessTitle(): string;

// Settings for an engine that crosses a network. The local engine accepts them, to no effect.

/** Limits the camera's bit rate. */
export function setSendVideoDynamicBitRate(maxKbps: number): Result;

/** Limits the shared screen's bit rate. */
export function setSendScreenDynamicBitRate(maxKbps: number): Result;

/** Chooses the service behind the engine. */
export function setVendorType(vendorType: VireoVendorType): Result;

/** Names the service's host. */
export function setHostName(host: string): void;

/** Gives the engine addresses that it need not look up. The first entry for a domain counts. */
export function setDnsResults(results: Dns[]): void;

/** Tells the engine the client's version. Always 0. */
export function setAppVersion(appVersion: string): number;

/** Tells the engine under which names to report its logs. Always 0. */
export function setLogReportContext(projectKey: string, deviceID: string): number;

// These two reach no engine.

/** Only logged. Always 0. */
export function setAudioProfile(profile: AudioProfileType): number;

/** Does nothing. Always 0. */
export function setEffectParam(first: number, second: number, third: number): number;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
