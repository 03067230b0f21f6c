// Behind the device settings: lists, selection, volumes, the microphone and speaker tests, headset buttons.
// Before `init`, ids and lists are empty, volumes are 0, and whatever would change something answers -1.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** 0 for success, -1 for failure. */
export type ErrorCode = 0 | -1;

/** 0 plays in a loop until stopped; any other number plays once. */
export type PlaybackMode = number;

/** Not authorized: 1 the microphone, 2 the camera. None available: 3 microphone, 4 speaker, 5 camera. */
export type WarningCode = 1 | 2 | 3 | 4 | 5;

export interface DeviceInfo {
  deviceName: string;
  /** What the selection functions take. */
  deviceID: string;
  /** May be empty. */
  deviceSerialNumber: string;
  /** The USB vendor id. */
  deviceVid: number;
  /** The USB product id. */
  devicePid: number;
  type: 'RECORD' | 'PLAYBACK' | 'CAMERA' | '';
  isBuiltin: boolean;
  isBluetooth: boolean;
  /** The speaker of a display. */
  isDisplayAudio: boolean;
  isVirtual: boolean;
  /** It is not known how the device is attached. */
  isUnknown: boolean;
  canGetVolume: boolean;
  canSetVolume: boolean;
}

/** An event about devices has those that came or went, then the whole list before and after. */
export interface Events extends RuntimeEvents {
  /** A camera was plugged in. */
  VIDEO_DEVICE_ADDED(added: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A camera was unplugged. */
  VIDEO_DEVICE_REMOVE(removed: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A microphone was plugged in. */
  RECORDING_DEVICE_ADDED(added: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A microphone was unplugged. */
  RECORDING_DEVICE_REMOVE(removed: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A speaker was plugged in. */
  PLAYBACK_DEVICE_ADDED(added: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A speaker was unplugged. */
  PLAYBACK_DEVICE_REMOVE(removed: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A capture card was plugged in. */
  CAPTURE_CARD_DEVICE_ADDED(added: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A capture card was unplugged. */
  CAPTURE_CARD_DEVICE_REMOVE(removed: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A capture card began to receive a picture. The lists are of the cards that do. */
  CAPTURE_CARD_SIGNAL_ADDED(added: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /** A capture card lost its picture. */
  CAPTURE_CARD_SIGNAL_REMOVE(removed: DeviceInfo[], before: DeviceInfo[], after: DeviceInfo[]): void;
  /**
   * The current speaker's volume changed, whoever changed it, or another speaker of another volume became the
   * current one because a speaker came or went or the system's default changed. A speaker chosen with
   * `setPlaybackDevice` brings no event: its volume is `getPlaybackDeviceVolume()`.
   */
  PLAYBACK_VOLUME_CHANGE(volume: number): void;
  /** The current microphone's volume rose, in the same ways as `PLAYBACK_VOLUME_CHANGE`. */
  RECORDER_VOLUME_INCREACE(volume: number): void;
  /** The current microphone's volume fell, in the same ways as `PLAYBACK_VOLUME_CHANGE`. */
  RECORDER_VOLUME_DECREACE(volume: number): void;
  /** The mute button of the current microphone's headset was used. Nothing has been muted because of it. */
  RECORDING_MUTE_STATE_CHANGE(mute: boolean): void;
  /** What `init` found amiss. The list is empty when the set-up failed for another reason. */
  ON_WARNING(code: WarningCode[]): void;
}

/** Sets up the logs, the crash logs and the devices. Calling it again stops whatever plays or records. */
export function init(logPath: string, logVersion: PCSDKLogVersion): void;

/** The id of the current camera; empty when there is none. */
export function getVideoDevice(): string;
/** The id of the current microphone; empty when there is none. */
export function getRecordingDevice(): string;
/** The id of the current speaker; empty when there is none. */
export function getPlaybackDevice(): string;

/** The cameras. */
export function getVideoDevices(): DeviceInfo[];
/** The microphones, at most 16. */
export function getRecordingDevices(): DeviceInfo[];
/** The speakers, at most 16. */
export function getPlaybackDevices(): DeviceInfo[];
/** The capture cards that receive a picture. */
export function getCaptureCardSignals(): DeviceInfo[];

/** Makes a camera current. */
export function setVideoDevice(deviceId: string): ErrorCode;
/** Makes a speaker current, and the system's default if asked. */
export function setPlaybackDevice(deviceId: string, setSystemDefaultDevice: boolean): ErrorCode;
/** The same for a microphone. Whatever the result, the current microphone's mute light goes out. */
export function setRecordingDevice(deviceId: string, setSystemDefaultDevice: boolean): ErrorCode;

/** Sets the current speaker's volume, from 0 to 100. */
export function setPlaybackDeviceVolume(volume: number): ErrorCode;
/** Sets the current microphone's volume, from 0 to 100. */
export function setRecordingDeviceVolume(volume: number): ErrorCode;
/** The current speaker's volume; 0 when there is none. */
export function getPlaybackDeviceVolume(): number;
/** The current microphone's volume; 0 when there is none. */
export function getRecordingDeviceVolume(): number;
/** Sets the volume of the system's default speaker, whichever is current. */
export function setSystemPlayoutDeviceVolume(volume: number): ErrorCode;

/** Records for four seconds into a file in the home folder, plays it back, deletes it. -1 while a test runs. */
export function startMicrophoneTest(): ErrorCode;
/** Ends the microphone test at any stage and deletes its file. Always 0. */
export function stopMicrophoneTest(): ErrorCode;

/** Plays a WAV file in a loop. */
export function startSpeakerTest(filePath: string): ErrorCode;
/** The same as `stopPlayAudio`. */
export function stopSpeakerTest(): ErrorCode;

/** Plays a WAV file of 16-bit or float samples on the current speaker, in place of what this addon was playing. */
export function startPlayAudio(filePath: string, mode: PlaybackMode): ErrorCode;
/** Stops what this addon is playing, the microphone test's recording included. */
export function stopPlayAudio(): ErrorCode;

/** Mutes or unmutes the current speaker. */
export function setCurrentPlaybackMute(mute: boolean): ErrorCode;
/** Switches the mute light of the current microphone's headset; the microphone stays on. -1 without a headset. */
export function setCurrentRecordingMute(mute: boolean): ErrorCode;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
