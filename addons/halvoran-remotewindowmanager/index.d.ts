// Follows a window of another application, the mouse, and global hot keys.
// Positions are global, in points, with y growing downwards.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** A window's bounds include its title bar and edges. */
export interface WindowRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The modifiers that have to be down; others do not matter. Only the left-hand keys count. */
export interface KeyModifiers {
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

/** 2 closed or put away, 3 new or back again, 4 minimised, 5 restored. */
export type WindowStatus = 2 | 3 | 4 | 5;

/** 0 enter, 1 leave, 2 move. */
export type MouseEventType = 0 | 1 | 2;

/** 1 pressed, 0 released. */
export type HotKeyState = 0 | 1;

export interface Events extends RuntimeEvents {
  /** An observed window moved or changed its size. */
  ON_WINDOW_EVENT_RECT_CHANGE(winId: number, rc: WindowRect): void;
  /** About an observed window; status 3 also about any other window of its application. */
  ON_WINDOW_STATUS_CHANGED(winId: number, status: WindowStatus): void;
  /** Observation began, a window of the observed application took the focus, or the application lost it. */
  ON_ACTIVE_STATUS_CHANGED(winId: number, actived: boolean): void;
  /** The position is relative to the tracked rectangle's top-left corner. Each tracker sends its own. */
  ON_MOUSE_EVENT(type: MouseEventType, x: number, y: number): void;
  /** A registered hot key changed its state. A change that lasts less than 15 ms can be missed. */
  ON_HOT_KEY_EVENT(modifiers: KeyModifiers, key: number, state: HotKeyState): void;
}

/** Opens the log and delivers events every 15 ms from now on. Windows and the mouse are followed only after it. */
export function init(logDir: string, logVersion: PCSDKLogVersion): 0;

/** Tracks the mouse against a window's bounds, which follow it only while it is observed. `note` is only logged. */
export function registerMouseTrackingObserver(winId: number, note: number): 0;

/** Stops tracking the mouse against a window. */
export function unregisterMouseTrackingObserver(winId: number): 0;

/** Observes a window of the process `pid`, and sends "ON_ACTIVE_STATUS_CHANGED" once even if there is none. */
export function registerWindowEventObserver(winId: number, pid: number): 0;

/** Stops observing a window. */
export function unregisterWindowEventObserver(winId: number): 0;

/** Always false. */
export function isWindowFullScreen(winId: number): boolean;

/** A window's bounds; all zeros when it is unknown. */
export function getWindowRect(winId: number): WindowRect;

/** Activates the application that owns the window, with whichever of its windows is in front. */
export function activeWindow(winId: number): 0;

/** Has no effect. */
export function setIgnoreMouseEvents(winId: number, ignore: boolean): 0;

/** Has no effect. */
export function showCursor(show: boolean): 0;

/** Tracks the mouse against the bounds that a display has now. */
export function registerDesktopMouseTrackingObserver(displayId: number): 0;

/** Stops tracking the mouse against a display. */
export function unregisterDesktopMouseTrackingObserver(displayId: number): 0;

/**
 * Watches for a keyboard event's `keyCode`, 0 on success. Only keys of the main block and arrows ever fire; any other
 * key is accepted all the same, answers 0 and never fires.
 */
export function registerHotKeyObserver(modifiers: KeyModifiers, keyCode: number): 0 | 1;

/**
 * Stops watching for a hot key. The last one waits for the keyboard's poll to end, which waits half a second
 * at most for a display that does not answer; meanwhile the hot keys keep their states.
 */
export function unregisterHotKeyObserver(modifiers: KeyModifiers, keyCode: number): 0;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
