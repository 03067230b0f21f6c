'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { fakeHardware } = require('../../../tests/support/hardware');
const { startHost } = require('../../../tests/support/host');

const battery = (attributes) => ({ type: 'Battery', status: 'Discharging', ...attributes });
const charger = (online, type = 'Mains') => ({ type, online });
const sysPath = (name) => `/sys/devices/platform/power_supply/${name}`;

async function startPower(t) {
  const hardware = await fakeHardware(t);
  const host = startHost(t, { env: hardware.env });
  const power = await host.load('power');
  assert.equal(await power.init(host.home, 0), 0);
  return {
    host,
    power,
    async plug(supplies) {
      for (const [name, attributes] of Object.entries(supplies)) {
        const lines = Object.entries(attributes).map(([key, value]) => `A: ${key}=${value}\\n\n`);
        await hardware.add(`P: ${sysPath(name).slice(4)}\nE: SUBSYSTEM=power_supply\n${lines.join('')}`);
      }
    },
    unplug: (name) => hardware.remove(sysPath(name)),
    set: (name, attribute, value) => hardware.setAttribute(sysPath(name), attribute, `${value}\n`),
    /** Lets the host's shorter timers fire, then answers the events since the last call. */
    async news() {
      await host.run(() => new Promise((resolve) => setTimeout(resolve, 10)));
      await power.checkSaverState();
      await power.events.next('LOG', (_, text) => text.includes('checkSaverState'));
      const events = power.events.log.filter(({ event }) => event !== 'LOG');
      power.events.clear();
      return events.map(({ event, args }) => `${event.replace('CALLBACK_', '')} ${args}`);
    },
  };
}

test('reads the first battery of the machine itself', async (t) => {
  const { power, plug, unplug } = await startPower(t);
  const cases = [
    ['no supply at all', {}, 100, true],
    ["only a mouse's battery", { mouse: battery({ scope: 'Device', capacity: 5 }) }, 100, true],
    ['an empty bay', { AC: charger(1), BAT0: battery({ present: 0, capacity: 0 }) }, 100, true],
    ['energy', { AC: charger(0), BAT0: battery({ energy_now: 2999, energy_full: 3000 }) }, 99, false],
    ['more than full', { AC: charger(1), BAT0: battery({ charge_now: 41e5, charge_full: 40e5 }) }, 100, true],
    ['nothing when full', { BAT0: battery({ energy_now: 5, energy_full: 0 }) }, 0, false],
    ['an unlisted charger', { BAT0: battery({ capacity: 29, status: 'Charging' }) }, 29, true],
    ['two batteries', { BAT1: battery({ capacity: 80 }), BAT0: battery({ capacity: 57 }) }, 57, false],
    ['two chargers', { AC: charger(0), BAT0: battery({ capacity: 7 }), port: charger(1, 'USB') }, 7, true],
  ];
  for (const [what, supplies, percent, external] of cases) {
    await plug(supplies);
    assert.deepEqual(
      [await power.getPowerRemain(), await power.checkExternalSupply()],
      [percent, external],
      what,
    );
    for (const name of Object.keys(supplies)) await unplug(name);
  }
  assert.equal(await power.checkSaverState(), false);
});

test('a watch reports everything at its start, then each change once, until it stops', async (t) => {
  const { host, power, plug, set, news } = await startPower(t);
  await plug({ AC: charger(1), BAT0: battery({ energy_now: 805, energy_full: 1000 }) });

  await power.startWatch(1);
  await power.startWatch(1e9);
  assert.deepEqual(await news(), ['POWER_REMAIN 80', 'EXTERNAL_SUPPLY true', 'SAVER_STATE false']);
  await set('AC', 'online', 0);
  await set('BAT0', 'energy_now', 800);
  assert.deepEqual(await news(), ['EXTERNAL_SUPPLY false']);
  await set('BAT0', 'energy_now', 799);
  assert.deepEqual(await news(), ['POWER_REMAIN 79']);

  await power.stopWatch();
  await set('BAT0', 'energy_now', 500);
  assert.deepEqual(await news(), []);

  const log = readLogs(host.home);
  assert.match(log, /\[HALVORAN_POWER\]: entry void HALVORAN_POWER::startWatch\(int64_t\)/);
  assert.match(log, /InvokeCallback\(\) bChange:false\n[^]*InvokeCallback\(\) dRemain:79\n/);
});

test('a watch whose period is not positive does not keep checking', async (t) => {
  const { power, plug, set, news } = await startPower(t);
  await plug({ BAT0: battery({ capacity: 50 }) });
  for (const periodMs of [0, -1, 2 ** 32]) {
    await set('BAT0', 'capacity', 50);
    await power.startWatch(periodMs);
    assert.deepEqual(await news(), ['POWER_REMAIN 50', 'EXTERNAL_SUPPLY false', 'SAVER_STATE false']);
    await set('BAT0', 'capacity', 49);
    assert.deepEqual(await news(), []);
    await power.stopWatch();
  }
});
