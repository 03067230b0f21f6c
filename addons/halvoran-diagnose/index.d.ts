// Tells who the machine is. The values are read at the first query and never again; each function answers
// `fallback` when its value could not be read.

import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

export interface Events extends RuntimeEvents {}

/** Starts the log. The queries work without it. */
export function init(logPath: string, logVersion: PCSDKLogVersion): void;

/** The address of the first network interface that has one, like "08:00:27:ab:cd:ef". */
export function getMAC(fallback: string): string;

/** Three numbers joined by points: on Linux, those of the kernel's release. */
export function getOsVersion(fallback: string): string;

/** The name of the main board. */
export function getSKU(fallback: string): string;

/** The machine's serial number, which Linux usually shows to root only. */
export function getSerial(fallback: string): string;

/** Always "Apple Inc.": it is not read from the machine. */
export function getManufacturer(fallback: string): string;

/** The machine's product name. */
export function getModel(fallback: string): string;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
