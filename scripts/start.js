// npm start: installs what is missing, builds, and runs the example of sharing a desktop. Where there is no X
// display, it puts up a private desktop of the tests for the example to share.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const { once } = require('node:events');
const path = require('node:path');
const { announce, build, fail, install, root } = require('./steps');

install('build', 'test');
build('release', 'example');

/** Under Wayland, the X server that answers does not see the screen. */
const hasDisplay = () =>
  !process.env.WAYLAND_DISPLAY && spawnSync('xdpyinfo', { stdio: 'ignore' }).status === 0;

/** A desktop with two windows, one of them on the move, until the scope ends. */
async function startPrivateDesktop(scope) {
  const { startDesktop } = require('../tests/support/desktop');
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
  scope.after(() => clearInterval(timer));
  return desktop.env;
}

async function main() {
  const { inScope } = require('../tests/support/cleanup');
  announce('Sharing a desktop');
  const code = await inScope(async (scope) => {
    const env = { ...process.env, ...(hasDisplay() ? {} : await startPrivateDesktop(scope)) };
    const example = spawn(process.execPath, [path.join(root, 'examples/share-desktop/main.js')], {
      cwd: path.join(root, 'build'),
      env,
      stdio: 'inherit',
    });
    process.on('SIGINT', () => {}); // the example hears it too, and ends in its own time
    const [exitCode] = await once(example, 'exit');
    return exitCode;
  });
  if (code !== 0) fail('The example failed.');
  process.exit(0);
}

main();
