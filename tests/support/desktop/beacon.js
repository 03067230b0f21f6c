// Times the way from the screen to a reader of frames. A small window in a display's corner keeps changing its
// grey, and whoever reads the frames tells the beacon what each one shows there.
'use strict';

const { setTimeout: sleep } = require('node:timers/promises');
const { cleanUp } = require('../cleanup');
const { openWindow } = require('.');

/** The column and the row of a frame's pixel that lies within the beacon, also in a frame that was scaled down. */
const SPOT = 8;
const SHADES = 16;

/** Milliseconds on a clock that all processes share. */
const now = () => Number(process.hrtime.bigint()) / 1e6;

async function startBeacon(t, env, { x = 0, y = 0 } = {}) {
  const window = await openWindow(t, env, { popup: true, geometry: [x, y, 48, 48], color: '000000' });
  const changes = [];
  let shining = true;
  const shine = (async () => {
    for (let shade = 1; shining; shade = (shade + 1) % SHADES) {
      changes.push({ shade, time: now() });
      await window.send('color', shade.toString(16).repeat(6));
      await sleep(100 + 50 * Math.random()); // out of step with any capture rate
    }
  })().catch(() => {}); // an interrupt ends the window first
  cleanUp(t, () => ((shining = false), shine));

  let lastShade = 0;
  return {
    /** For each change that was seen, the milliseconds since it was asked for. */
    delays: [],
    /** Takes the luma of a frame at `SPOT`, and the time when the frame was read. */
    see(luma, time = now()) {
      const shade = Math.round(((luma - 16) / 219) * (SHADES - 1));
      const change = changes.findLast((it) => it.shade === shade && it.time <= time);
      if (change && shade !== lastShade) this.delays.push(time - change.time);
      lastShade = shade;
    },
  };
}

module.exports = { SPOT, startBeacon };
