// Tells whether the client may use the screen, the microphone, the camera and other applications' windows.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** Linux asks the user nothing, so "not-determined" and "restricted" do not occur there. */
export type DeviceAuthStatus = 'unknown' | 'not-determined' | 'restricted' | 'denied' | 'granted';

export type DesktopAuthStatus = 'granted' | 'no-permission';

export interface Events extends RuntimeEvents {}

/** Starts the log and the device libraries; until then both devices are "unknown". Always 0. */
export function init(logPath: string, logVersion: PCSDKLogVersion): number;

/** "granted" when the display can be captured. */
export function getScreenRecordAuthorizationStatus(): DesktopAuthStatus;

/** Whether the sound server admits this process; "unknown" when there is none. */
export function getMicrophoneAuthorizationStatus(): DeviceAuthStatus;

/** "denied" when the machine has cameras and the user may open none of them. */
export function getCameraAuthorizationStatus(): DeviceAuthStatus;

/** "granted" when other applications' windows can be watched and driven. Never prompts. */
export function getAccessibilityAuthorizationStatus(): DesktopAuthStatus;

/** Asks the system to prompt the user for that access. X11 has no such prompt. */
export function openAccessibilityAuthorization(): void;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
