'use strict';

const assert = require('node:assert/strict');
const os = require('node:os');
const fs = require('node:fs');
const { test } = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { fakeHardware } = require('../../../tests/support/hardware');
const { startHost } = require('../../../tests/support/host');

/** What the addon makes of firmware with these values, whose characters stand for bytes. */
async function identify(t, values) {
  const hardware = await fakeHardware(t);
  if (values) {
    const hex = (text) => Buffer.from(`${text}\n`, 'latin1').toString('hex').toUpperCase();
    const attributes = Object.entries(values).map(([name, text]) => `H: ${name}=${hex(text)}\n`);
    await hardware.add(`P: /devices/virtual/dmi/id\nE: SUBSYSTEM=dmi\n${attributes.join('')}`);
  }
  const host = startHost(t, { env: hardware.env });
  const diagnose = await host.load('diagnose');
  await diagnose.init(host.home, 0);
  return {
    serial: await diagnose.getSerial('no serial'),
    model: await diagnose.getModel('no model'),
    sku: await diagnose.getSKU('no board'),
    errors: readLogs(host.home).match(/(?<=DeviceInfo Module - ).*/g) ?? [],
  };
}

test('reads and trims what the firmware states', async (t) => {
  const values = { product_serial: ' \tC02 X1 \r', product_name: 'Book 13  ', board_name: 'B-77\0junk' };
  assert.deepEqual(await identify(t, values), {
    serial: 'C02 X1',
    model: 'Book 13',
    sku: 'B-77',
    errors: [],
  });
});

test('answers the fallback, and logs why, for what cannot be read', async (t) => {
  const absent = 'Function IORegistryEntryCreateCFProperty failed';
  const noText = 'Function CFStringGetCString failed';
  const cases = [
    [null, ['Failed read serial', 'Failed read model', absent]],
    [{}, [absent, 'Failed read model', noText]],
    [
      { product_serial: '\xff\xff', product_name: '', board_name: 'b'.repeat(1024) },
      [noText, 'Failed read model', noText],
    ],
  ];
  for (const [values, errors] of cases) {
    const expected = { serial: 'no serial', model: 'no model', sku: 'no board', errors };
    assert.deepEqual(await identify(t, values), expected);
  }
});

test("answers this machine's address and kernel, also without init", async (t) => {
  const diagnose = await startHost(t).load('diagnose');
  const [, major, minor, maintenance = 0] = os.release().match(/^(\d+)\.(\d+)(?:\.(\d+))?/);
  assert.equal(await diagnose.getOsVersion(''), `${major}.${minor}.${maintenance}`);
  assert.equal(await diagnose.getManufacturer('other'), 'Apple Inc.');

  const read = (name, attribute) => fs.readFileSync(`/sys/class/net/${name}/${attribute}`, 'utf8').trim();
  const first = fs
    .readdirSync('/sys/class/net')
    .filter((name) => fs.existsSync(`/sys/class/net/${name}/address`))
    .sort((a, b) => read(a, 'ifindex') - read(b, 'ifindex'))
    .map((name) => read(name, 'address'))
    .find((address) => address.length === 17 && address !== '00:00:00:00:00:00');
  assert.equal(await diagnose.getMAC('none'), first ?? 'none');
});
