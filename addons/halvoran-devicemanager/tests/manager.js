'use strict';

const { testCameras } = require('../../../tests/support/cameras');
const { fakeHardware } = require('../../../tests/support/hardware');
const { startHost } = require('../../../tests/support/host');
const { startSoundServer } = require('../../../tests/support/sound');

/** An initialised device manager on a machine of its own, which `prepare` may fit out first. */
async function startManager(t, prepare = () => {}) {
  const machine = {
    sound: await startSoundServer(t),
    cameras: testCameras(t),
    hardware: await fakeHardware(t),
  };
  const prepared = await prepare(machine);
  const host = startHost(t, {
    env: { ...machine.sound.env, ...machine.cameras.env, ...machine.hardware.env },
  });
  const manager = await host.load('devicemanager');
  await manager.init(host.home, 0);
  return { ...machine, prepared, host, manager };
}

module.exports = { startManager };
