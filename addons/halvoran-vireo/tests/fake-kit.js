'use strict';

const { testCameras } = require('../../../tests/support/cameras');
const { startHost } = require('../../../tests/support/host');
const { binPath } = require('../../../tests/support/paths');
const { waitFor } = require('../../../tests/support/wait');

/** The meeting addon on top of the fake kit (FakeKitControls.cpp), by default with its engine made. */
async function withFakeKit(t, { env = {}, init = true } = {}) {
  const host = startHost(t, { env: { ...testCameras(t).env, ...env } });
  const kit = await host.load(binPath('fake-kit.node'));
  const vireo = await host.load('vireo');
  await vireo.setFPS(200);

  /** Answers and forgets the events so far, as `[name, ...args]`; API reports as `[level, text]`. */
  async function takeEvents() {
    await waitFor(async () => (await vireo.getSchedulerStats()).pendingCallbackNum === 0);
    const taken = { events: [], reports: [] };
    for (const { event, args } of vireo.events.log) {
      if (event === 'LOG')
        taken.reports.push([args[0], args[1].replace('[HALVORAN NATIVE]apiName:', '').trim()]);
      else taken.events.push([event, ...args]);
    }
    vireo.events.clear();
    return taken;
  }

  const initEngine = () => vireo.init('app', host.home, 'server', false, 0);
  if (init) {
    await initEngine();
    await kit.takeMessages();
    await takeEvents();
  }
  return { host, kit, vireo, initEngine, takeEvents };
}

module.exports = { withFakeKit };
