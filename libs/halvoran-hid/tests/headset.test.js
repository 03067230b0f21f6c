'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { fakeHardware } = require('../../../tests/support/hardware');
const { plugHeadset } = require('../../../tests/support/hardware/headset');
const { startHost } = require('../../../tests/support/host');
const { binPath } = require('../../../tests/support/paths');

async function setUp(t) {
  const hardware = await fakeHardware(t);
  const host = startHost(t, { env: hardware.env });
  const manager = await host.load(binPath('headset-probe.node'), ['CONTROL']);
  return { hardware, host, manager, nextControl: () => manager.events.next('CONTROL') };
}

test('each way of muting is reported, and only for a known headset with a serial number', async (t) => {
  const { hardware, host, manager, nextControl } = await setUp(t);
  const nameless = await plugHeadset(hardware, { serial: null });
  const foreign = await plugHeadset(hardware, { serial: 'F0', usb: '2abf0506' });
  const headset = await plugHeadset(hardware, { serial: 'A1' });
  assert.equal(await manager.startMonitor(host.home), 0);
  await nameless.setMuted(true);
  await foreign.setMuted(true);

  for (const [report, control] of [
    [[1, 0b10], 'mute'],
    [[1, 0b01], 'unmute'], // the hook switch changes too, but is not watched
    [[5, 2], 'mute'],
    [[5, 0], 'unmute'],
    [[2, 2], 'mute'],
  ]) {
    await headset.send(report);
    assert.deepEqual(await nextControl(), [control, 'A1']);
  }
  assert.equal(manager.events.log.length, 5);
  assert.match(readLogs(host.home), /\[HID\]: trigger callback usagePage:11,usage:47,value:1\n/);
});

test('headsets come and go while the monitor runs, and it can be started again', async (t) => {
  const { hardware, host, manager, nextControl } = await setUp(t);
  assert.equal(await manager.startMonitor(host.home), 0);
  for (const usb of ['18d18001', '146e0031']) {
    const headset = await plugHeadset(hardware, { serial: usb, usb });
    await headset.setMuted(true);
    assert.deepEqual(await nextControl(), ['mute', usb]);
    await headset.unplug();
  }

  assert.equal(await manager.stopMonitor(), 0);
  const headset = await plugHeadset(hardware, { serial: '' });
  assert.equal(await manager.startMonitor(host.home), 0);
  await headset.setMuted(true);
  assert.deepEqual(await nextControl(), ['mute', '']);
});

test("the light of the microphone's own headset is switched, without monitoring", async (t) => {
  const { hardware, manager } = await setUp(t);
  assert.equal(await manager.setDeviceMute('usb-A1-mono', true), -1);

  await plugHeadset(hardware, { serial: null });
  const other = await plugHeadset(hardware, { serial: 'B2' });
  const own = await plugHeadset(hardware, { serial: 'A1' });
  assert.equal(await manager.setDeviceMute('built-in', false), 0);
  for (const mute of [true, false]) {
    assert.equal(await manager.setDeviceMute('usb-A1-mono', mute), 0);
    assert.equal(await own.nextLight(), mute);
  }
  await manager.setDeviceMute('usb-B2-mono', true);
  assert.equal(await other.nextLight(), true, 'nothing was written to it before');
});

test('volume and call controls reach their own callbacks', async (t) => {
  const { host, manager, nextControl } = await setUp(t);
  await manager.startMonitor(host.home);
  for (const [page, usage, value, control] of [
    [0x0c, 0xe9, 1, 'up'],
    [0x0c, 0xe9, 0],
    [0x0c, 0xea, 1, 'down'],
    [0x0b, 0x22, 1, 'accept'],
    [0x0b, 0x26, 1, 'hangup'],
    [0xff00, 0, 1],
    [0x0b, 0x20, 1, 'accept'],
    [0x0b, 0x20, 0, 'hangup'],
  ]) {
    await manager.dispatchReport(page, usage, value);
    if (control) assert.deepEqual(await nextControl(), [control, 'id']);
  }
});
