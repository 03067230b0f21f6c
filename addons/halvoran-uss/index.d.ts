// Passes a six-letter share key to clients in the same room, as a sound of about 19.5 kHz.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** 0 done, -1 failed. */
export type UssStatus = 0 | -1;

/** 0 a key was received, -2 the time ran out, -3 a message was heard but is no key. */
export type UssCode = 0 | -2 | -3;

export interface Events extends RuntimeEvents {
  /** The one result of a `ussReceive`. `shareKey` is empty unless `code` is 0. */
  USS_DATA(code: UssCode, shareKey: string): void;
}

/** Needed once, before any receive can report. The addon keeps no log and ignores both arguments. Always 0. */
export function init(logPath: string, logVersion: PCSDKLogVersion): number;

/**
 * Plays the key on the default speaker until `ussStop`. Fails while a key is being sent, without a speaker, and
 * unless the key is six letters from A to Z.
 */
export function ussStart(shareKey: string): UssStatus;

/** Fades over to another key, which is heard within two seconds. An invalid key is ignored. Always 0. */
export function ussUpdate(shareKey: string): UssStatus;

/** Stops sending. Always 0. */
export function ussStop(): UssStatus;

/**
 * Listens on the default microphone and answers with "USS_DATA". A key takes at least 1.2 s, and only the first
 * 2.8 s of sound are examined, so call it again to go on listening. Fails while listening, and without a microphone.
 */
export function ussReceive(timeoutMs: number): UssStatus;

/** Stops listening, without an event. Always 0. */
export function ussReceiveStop(): UssStatus;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
