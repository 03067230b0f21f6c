// Changes how the host's own windows behave.

/// <reference types="node" />
import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** A window's number in the first eight bytes, in the machine's byte order. */
export type WindowHandle = Buffer;

/**
 * 0 success. The kiosk functions answer 1 for a handle that names no window, and also, after doing their work, for
 * a window without a title. The others answer 2 for a handle that is too short or holds 0, and 3 for no window.
 */
export type ErrorCode = 0 | 1 | 2 | 3;

export interface Events extends RuntimeEvents {}

/** Starts the log, and lets `setWinTopOnFullscreen` follow later full-screen windows. Always 0. */
export function init(logDir: string, logVersion: PCSDKLogVersion): ErrorCode;

/** Makes the window cover its display, above other windows and panels, and takes its buttons away. */
export function setWinKiosk(handle: WindowHandle): ErrorCode;

/** Shows the window on every desktop and above other windows, full-screen ones included. */
export function setWinTopOnFullscreen(handle: WindowHandle): ErrorCode;

/** Lets other windows cover the window again. It keeps its size, and its buttons stay away. */
export function cancelWinKiosk(handle: WindowHandle): ErrorCode;

/** Undoes `setWinTopOnFullscreen`; the window stays on the current desktop. */
export function cancelWinTopOnFullscreen(handle: WindowHandle): ErrorCode;

/** Does nothing. Always 0. */
export function setWinTool(handle: WindowHandle): ErrorCode;

/** Puts the window directly above its owner, once. With the owner 0 it comes to the front. */
export function setWindowOwner(handle: WindowHandle, ownerWindowNumber: number): ErrorCode;

/** Forgets the window's owner, also after the window has closed. The order stays. */
export function cancelWindowOwner(handle: WindowHandle): ErrorCode;

/** Shows or hides the mouse cursor. Hides are counted: each needs a show. Always 0. */
export function showCursor(show: boolean): ErrorCode;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
