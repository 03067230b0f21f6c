// Shows a meeting's video in another process: copies the frames that `halvoran/vireo` shares into Buffers.

/// <reference types="node" />
import type { GetSchedulerStats, On, PCSDKLogVersion, RuntimeEvents } from '../../libs/nectra';

/** 0 adds a stream or points it at a new region, 1 stops reading it and lets it go, 2 releases all. */
export type ShareMemoryOperation = 0 | 1 | 2;

/** 0 trace, 1 debug, 2 info, 3 warning, 4 error. Any other number is info. */
export type LogLevel = number;

/** A region as the meeting addon's "SHARE_MEMORY_UPDATE" describes it, with a Buffer added. */
export interface ShareMemoryDiff {
  path: string;
  uid: string;
  sid: string;
  /** Bytes per frame, with its header. */
  bufferSize: number;
  /** Frames that the region holds. */
  bufferNumber: number;
  isScreen: boolean;
  /**
   * Receives the stream's frames, so it needs `bufferSize` bytes: from a shorter Buffer the stream is accepted but never
   * read, and `getVideoFrames` leaves it out, with a warning naming the sid and both sizes in the log. It is kept alive until the stream gets another region, is removed or retired by a newer one of its kind, or all
   * streams are released. A removal needs one too, but any will do.
   */
  buffer: Buffer;
}

/**
 * An I420 frame that is now in its stream's Buffer: a header of 40 bytes, then `yStride * height` bytes of Y,
 * `uStride * height / 2` of U and `vStride * height / 2` of V, each rounded down.
 */
export interface VideoFrame {
  uid: string;
  sid: string;
  /** Counts a region's frames from 0. It repeats while no new frame has arrived. */
  frameId: number;
  /** The engine's frame type. */
  type: number;
  width: number;
  height: number;
  yStride: number;
  uStride: number;
  vStride: number;
  /** The engine's rotation value. */
  rotation: number;
  isScreen: boolean;
}

export type Events = RuntimeEvents;

/** Names this process in the log. */
export function setConfig(clientId: string): void;

/**
 * Copies the newest complete frame of every stream into its Buffer, unscrambled, and lists them by `sid`.
 * Draw only the streams listed: the Buffer of another may hold parts of two frames.
 */
export function getVideoFrames(): VideoFrame[];

/**
 * Applies a "SHARE_MEMORY_UPDATE". A new stream retires its user's older stream of the same kind, camera or
 * screen. Adding a stream again with the same `path` changes nothing.
 */
export function doUpdateShareMemory(op: ShareMemoryOperation, diffs: ShareMemoryDiff[]): void;

/** Sets the name under which the system shows this process. 0, or -1 for an empty title or a failure. */
export function setProcessTitle(title: string): number;

/** The last title asked for, whether or not it was set; empty before the first. */
export function getProcessTitle(): string;

/** Starts the logs "halvoran-<name>" and "halvoran-RTC_CLIENT" in `logPath`. 0, or -1 on failure. */
export function initNativeLogger(name: string, logPath: string, version: PCSDKLogVersion): number;

/** Writes a line to the log that `initNativeLogger` named. Always 0. */
export function nativeLog(level: LogLevel, message: string): number;

export const on: On<Events>;
export const getSchedulerStats: GetSchedulerStats;
