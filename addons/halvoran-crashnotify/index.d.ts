// Lets one process of the client learn that another received a fatal signal.

import type { GetSchedulerStats, On, RuntimeEvents } from '../../libs/nectra';

/** 2 makes a call do nothing; any other value installs. */
export type CrashNotifyPlatform = number;

export interface Events extends RuntimeEvents {
  /** A process that called `setServerCrashNotify` received a fatal signal. `bCrash` is always true. */
  CRASH_NOTIFY(bCrash: boolean): void;
}

/** Sends a notice when this process receives SIGINT, SIGILL, SIGABRT, SIGFPE, SIGSEGV or SIGTERM. Always -1. */
export function setServerCrashNotify(platform: CrashNotifyPlatform): number;

/** Reports each notice as "CRASH_NOTIFY", those sent earlier too. Calling it again drops waiting ones. Always -1. */
export function setClientCrashNotify(platform: CrashNotifyPlatform): number;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
