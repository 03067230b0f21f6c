// The scenery, none of which a real client needs: a desktop when there is no display, and a way to time a frame.
'use strict';

const { spawnSync } = require('node:child_process');
const { once } = require('node:events');
const { cleanUp } = require('../../tests/support/cleanup');
const { startDesktop } = require('../../tests/support/desktop');
const { SPOT, startBeacon } = require('../../tests/support/desktop/beacon');
const { tempDir } = require('../../tests/support/files');
const { waitFor } = require('../../tests/support/wait');

/** Under Wayland, the X server that answers does not see the screen. */
const hasDisplay = () =>
  !process.env.WAYLAND_DISPLAY && spawnSync('xdpyinfo', { stdio: 'ignore' }).status === 0;

async function startPrivateDesktop(scope) {
  console.log('There is no X display, so a private desktop is shared.');
  const desktop = await startDesktop(scope, { width: 1280, height: 720 });
  await desktop.send('background', '1d3557');
  await desktop.openWindow({
    geometry: [160, 90, 520, 300],
    color: 'f1faee',
    patch: [30, 30, 300, 24, '457b9d'],
    title: 'Agenda',
  });
  const mover = await desktop.openWindow({
    geometry: [0, 0, 260, 160],
    color: 'e63946',
    title: 'On the move',
  });
  const timer = setInterval(() => {
    const angle = performance.now() / 600;
    const place = [700 + 250 * Math.cos(angle), 330 + 180 * Math.sin(angle)].map(Math.round);
    mover.send('geometry', place, 260, 160).catch(() => {}); // it may be closing
  }, 30);
  cleanUp(scope, () => clearInterval(timer));
  return desktop.env;
}

/** Runs `show` until it ends or is interrupted, then takes everything down and exits. */
async function setStage(show) {
  let strike;
  const scope = { after: (step) => (strike = step) };
  const stage = {
    folder: tempDir(scope),
    after: (step) => cleanUp(scope, step),
    lightBeacon: async (display) => (stage.beacon = await startBeacon(scope, stage.env, display)),
  };
  const interrupted = once(process, 'SIGINT').then(() => (process.exitCode = 130));
  try {
    stage.env = hasDisplay() ? {} : await startPrivateDesktop(scope);
    await Promise.race([show(stage), interrupted]);
  } catch (error) {
    console.error(error);
    process.exitCode = 1;
  }
  await strike();
  process.exit(); // an addon keeps the event loop alive
}

module.exports = { SPOT, setStage, waitFor };
