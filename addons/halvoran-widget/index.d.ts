// Shows small dark tips above all windows: up to three lines of text with one link, and a close button.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** A rectangle on the desktop, in points; y grows downwards. */
export interface WindowRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Any number; all tips look alike. */
export type TipWindowStyle = number;

/** 0: the link was clicked, and the tip stays. 1: the tip has closed, for whatever reason. */
export type TipWindowCallback = 0 | 1;

export interface Events extends RuntimeEvents {
  /** Something happened to the tip with the id `wid`. Each tip reports its close exactly once. */
  ON_TIPS_WINDOW_CALLBACK(wid: number, action: TipWindowCallback): void;
}

/** Starts the log, and lets the tips take the mouse. Always 0. */
export function initSDK(logDir: string, logVersion: PCSDKLogVersion): number;

/**
 * Shows a tip for `timeoutMs`, centred in `rect`: 100 points below its top, and below the tips that are open.
 * The time-out is cut toward zero and then to its low 32 bits, as a signed number: what comes out 0 or less
 * closes the tip at once. So 2^31, 1e12, Infinity, NaN and negative times close it at once, and 2^32 + 50
 * closes it after 50 ms; the longest is 2^31 - 1 ms, some 24 days.
 * The first stretch of `text` between two "@@" is the link. Answers the tip's id, counting from 1; -1 while three
 * tips are open; 0 when there is no display.
 */
export function createTipWindow(
  rect: WindowRect,
  text: string,
  timeoutMs: number,
  style: TipWindowStyle,
): number;

/** Closes a tip, and the later ones move up. An id that is not open is ignored. */
export function closeTipWindow(id: number): void;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
