// Finds out whether the microphone hears the speaker: the system's default microphone and output, which a test
// follows when they change on the way. No device chosen in another addon applies here.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** 0 accepted, 5 a test is running, 7 a file does not exist, 9 `init` has not been called. */
export type EchoTestErrno = 0 | 5 | 7 | 9;

/**
 * 0 no echo, 1 the recording could not be analysed, 2 echo, 3 no verdict: the room is too noisy, the silence
 * ended before the background could be measured, or a file, the speaker or the microphone failed.
 */
export type EchoTestStatus = 0 | 1 | 2 | 3;

/** RMS levels, where 1 is full scale. */
export interface EchoTestDetailedInfo {
  /** The highest background level. Above 0.02 the room is too noisy. */
  maxNoiseValue: number;
  /** The highest level while the sound played. More than 0.04 above the background is an echo. */
  maxResidualValue: number;
}

export interface Events extends RuntimeEvents {
  /** The one result of an accepted test, which has stopped by now. */
  ECHO_TEST_RESULT(errCode: EchoTestStatus, detailedInfo: EchoTestDetailedInfo): void;
}

/** Sets up the logs, the crash logs and the default audio devices. Calling it again stops a running test. */
export function init(logPath: string, logVersion: PCSDKLogVersion): void;

/**
 * Plays `beepFile`, then `muteFile` while measuring the background, then `beepFile` again while measuring what
 * comes back. Both are WAV files. Once a test has been accepted, a later refusal for a missing file is also
 * reported as a result of 3.
 */
export function startEchoTest(beepFile: string, muteFile: string): EchoTestErrno;

/** Stops a running test, which then gives no result. Always 0. */
export function stopEchoTest(): EchoTestErrno;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
