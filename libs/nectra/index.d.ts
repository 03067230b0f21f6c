// What every addon has in common.

/** The events that the binding runtime itself sends. */
export interface RuntimeEvents {
  /** A report of an API call or an engine callback: "[HALVORAN NATIVE]", then `key:value ` pairs. */
  LOG(level: 'info' | 'warning' | 'error', message: string): void;
  /**
   * A listener threw. `message` is always empty; `stack` is the stack of what was thrown, if it has one. Without a
   * listener of its own, a line goes to standard error and to the addon's log instead: the event whose listener
   * threw, and an Error's stack or `String()` of any other value.
   */
  THROW_ERROR(message: string, stack: string): void;
}

/** The counters of an addon's event queue. */
export interface SchedulerStats {
  /** Events queued since the last delivery. */
  pendingCallbackNum: number;
  /** Events delivered, or dropped for want of a listener or because what they told of had ended. */
  consumedCallbackNum: number;
  /**
   * Events ever queued. At most 2^20 wait at once; what comes beyond is dropped, not counted here, and its number is
   * logged once the queue has been taken.
   */
  totalRecievedCallbackNum: number;
  /** Events of the current tick that have not finished. */
  runningCallbackNum: number;
  /** The low 32 bits of the loop's time when the addon was loaded, in milliseconds. */
  uvStartTime: number;
  /** The loop's time now, in milliseconds. */
  uvTimestamp: number;
  /** Milliseconds between the last two ticks. */
  lastTimerInterval: number;
  /** `NAME:id,` for each event of the last tick that had any. */
  runningCallbacksStr: string;
}

/** Sets the one listener of an event, replacing the one before. Events arrive on the addon's next tick. */
export type On<Events> = <Name extends keyof Events>(name: Name, listener: Events[Name]) => 0;

/** Reads the counters of the addon's event queue. */
export type GetSchedulerStats = () => SchedulerStats;

/** Where logs go: 0 for daily text files, any other number for the compressed files of the log store. */
export type PCSDKLogVersion = number;
