// Reports the state of the machine's first battery. A machine without one is full and on external power.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

export interface Events extends RuntimeEvents {
  /** The charge in percent, when a watch starts and whenever it has changed. */
  CALLBACK_POWER_REMAIN(percent: number): void;
  /** Whether the machine runs on external power, when a watch starts and whenever that has changed. */
  CALLBACK_EXTERNAL_SUPPLY(external: boolean): void;
  /** Sent once when a watch starts, always with false. */
  CALLBACK_SAVER_STATE(saving: boolean): void;
}

/** Starts the log. Always 0. The other functions work without it. */
export function init(logPath: string, logVersion: PCSDKLogVersion): number;

/**
 * Sends all three events, then checks for changes every `periodMs`: only once with 0, and never with less.
 * Does nothing during a watch.
 */
export function startWatch(periodMs: number): void;

/** Ends the watch, if there is one. */
export function stopWatch(): void;

/** The charge now, in percent, rounded down. */
export function getPowerRemain(): number;

/** Whether the machine runs on external power now. */
export function checkExternalSupply(): boolean;

/** Always false. */
export function checkSaverState(): boolean;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
