// The processes of the benches that span a whole meeting.
'use strict';

const { startHost } = require('../tests/support/host');

const APP_ID = `bench-${process.pid}`;
const CHANNEL = 'room';

/** A host whose engine is in the channel, without camera or sound, and ticks `ticksPerSecond` times a second. */
async function startParticipant(context, uid, ticksPerSecond, env = {}) {
  const host = startHost(context, { env });
  const engine = await host.load('vireo', ['SHARE_MEMORY_UPDATE', 'USER_LEAVE']);
  await engine.init(APP_ID, host.home, 'local', false, 0);
  await engine.setFPS(ticksPerSecond);
  await engine.enableLocalVideo(false);
  await engine.disableAudio();
  await engine.joinMeeting('', CHANNEL, uid, '', '');
  return { host, engine };
}

/**
 * A host that has the next `streams` regions of `engine`, and a function that reads them every `periodMs` for
 * `seconds`. That answers `{ sid, time, word }` for each new frame, where `word` is the four bytes of its Y plane
 * from the column and the row `spot`.
 */
async function startReader(context, engine, streams) {
  const diffs = [];
  while (diffs.length < streams) {
    const [, added] = await engine.events.next('SHARE_MEMORY_UPDATE', (op) => op === 0);
    diffs.push(...added);
  }
  const host = startHost(context);
  await host.load('rtc-client', []);
  await host.run((addons, regions) => {
    const slots = regions.map((diff) => ({ ...diff, buffer: Buffer.alloc(diff.bufferSize) }));
    globalThis.slots = new Map(slots.map((slot) => [slot.sid, slot]));
    addons['rtc-client'].doUpdateShareMemory(0, slots);
  }, diffs);
  return { host, read: (options) => host.run(readInHost, options) };
}

async function readInHost(addons, { periodMs, seconds, spot = 0 }) {
  const frames = [];
  const timer = setInterval(() => {
    for (const { sid, frameId, yStride } of addons['rtc-client'].getVideoFrames()) {
      const slot = globalThis.slots.get(sid);
      if (frameId === slot.frameId) continue;
      slot.frameId = frameId;
      const word = slot.buffer.readUInt32LE(40 + spot * yStride + spot);
      frames.push({ sid, time: Number(process.hrtime.bigint()) / 1e6, word });
    }
  }, periodMs);
  await require('node:timers/promises').setTimeout(1000 * seconds);
  clearInterval(timer);
  return frames;
}

module.exports = { APP_ID, CHANNEL, startParticipant, startReader };
