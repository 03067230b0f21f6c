'use strict';

const { startDesktop } = require('../../../tests/support/desktop');
const { startHost } = require('../../../tests/support/host');

/** The addon, initialised, on a desktop with one window of another program. `rect` has its decoration. */
async function setUp(t) {
  const desktop = await startDesktop(t);
  const window = await desktop.openWindow({ geometry: [100, 100, 200, 150] });
  await desktop.xdotool('windowactivate', '--sync', window.id);
  const host = startHost(t, { env: desktop.env });
  const addon = await host.load('remotewindowmanager');
  await addon.init(host.home, 0);
  return { desktop, window, host, addon, rect: await addon.getWindowRect(window.id) };
}

module.exports = { setUp };
