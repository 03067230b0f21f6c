// Carries a viewer's keys and mouse to the shared machine. The channel between the two is the file
// "RemoteControlInputEvents.capture" in the home folder: a client writes it, and a host replays it as local input.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

export interface HalvoranKeyEvent {
  /** A keyboard event's `keyCode`. A host knows the keys of the main block and the arrows. */
  keycode: number;
  /** Carried, but not used by a host; as are `caps_lock_state` and `num_lock_state`. */
  lock_states: number;
  pressed: boolean;
  caps_lock_state: boolean;
  num_lock_state: boolean;
}

export interface HalvoranMouseEvent {
  /** In the viewer's window. */
  x: number;
  y: number;
  /** 1, 8 and 9 mean that `button` is down; any other value that it is up. */
  type: number;
  /** 0 left, 1 middle, 2 right; any other value is left. */
  button: number;
  /** Pixels to the right and downwards. */
  wheel_delta_x: number;
  wheel_delta_y: number;
  /** Carried, but not used by a host; as are the other three. */
  wheel_ticks_x: number;
  wheel_ticks_y: number;
  delta_x: number;
  delta_y: number;
}

/**
 * 0 success, 3 client already started, 4 client not started, 5 host already started, 6 host not started, 7 the
 * capture file could not be written out whole (the client is stopped all the same).
 */
export type ErrorCode = 0 | 3 | 4 | 5 | 6 | 7;

export type Events = RuntimeEvents;

/** Opens the log, for the host too. */
export function CreateClient(version: PCSDKLogVersion, logPath: string): 0;

/** Has no effect: a started client stays started. */
export function DestroyClient(): void;

/** Begins a new capture file for a picture at this place in the viewer's window. 4 when it cannot be created. */
export function StartClient(x: number, y: number, width: number, height: number): ErrorCode;

/** Completes the capture file. */
export function StopClient(): ErrorCode;

/** Records a key, if the client is started. */
export function HandleKeyEvent(event: HalvoranKeyEvent): number;

/** Records a mouse event, if the client is started and the position is on the picture. */
export function HandleMouseEvent(event: HalvoranMouseEvent): number;

/** Has no effect. */
export function CreateHost(path: string): 0;

/** Has no effect: a started host stays started. */
export function DestroyHost(): void;

/**
 * Replays the capture file, scaled from the picture's width to the main display's, leaving out mouse records
 * off the picture; its far edges land on the display's last column and row. A key carries the replay's
 * modifiers alone, whatever the user holds. Releases what the replay pressed when the file ends. 6 without a
 * file or a size.
 */
export function StartHost(width: number, height: number): ErrorCode;

/** Ends the replay at once, and releases the keys and buttons that it still holds. */
export function StopHost(): ErrorCode;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
