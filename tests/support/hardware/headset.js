// A USB headset's buttons and mute light, on the hardware of `fakeHardware(t)`. For its sound, add a microphone
// whose id contains the serial.
//
//   const headset = await plugHeadset(hardware, { serial: 'A1B2' });
//   await headset.setMuted(true); // the user presses its mute button
//   assert.equal(await headset.nextLight(), true); // a program has lit its light
//
// Reports that wait unread in an emulated node run together, so see the effect of one before sending the next.
'use strict';

const { waitFor } = require('../wait');

const BUTTONS_REPORT = 1;
const LIGHTS_REPORT = 4;

/** The light is neither the first bit of its report nor in the first report: only the descriptor leads to it. */
const DESCRIPTOR = [
  '05 0b 09 05 a1 01 15 00 25 01', // a headset
  '85 01 75 01 95 02 09 20 09 2f 81 02 95 06 81 03', // input 1: hook switch, mute
  '05 08 85 03 95 01 09 17 91 02 95 07 91 03', // output 3: the off-hook light
  '85 04 95 03 09 18 09 20 09 09 91 02 95 05 91 03', // output 4: the ring, hold and mute lights
  '06 00 ff 85 05 25 7f 75 08 95 01 09 00 81 02 c0', // input 5: one byte of the vendor's
].join('');

let plugged = 0;

/** A `serial` of null leaves the headset without one; `usb` is its vendor and product id. */
async function plugHeadset(hardware, { serial, usb = '2abf0505' }) {
  const node = `hidraw${plugged++}`;
  const usbPath = `/devices/usb2/2-${plugged}`;
  const hidPath = `${usbPath}/hid-${plugged}`;
  await hardware.add(
    [
      `P: ${usbPath}`,
      'E: SUBSYSTEM=usb',
      'E: DEVTYPE=usb_device',
      ...(serial === null ? [] : [`A: serial=${serial}\\n`]),
      '',
      `P: ${hidPath}`,
      'E: SUBSYSTEM=hid',
      `E: HID_ID=0003:0000${usb.slice(0, 4)}:0000${usb.slice(4)}`,
      `E: HID_UNIQ=${serial ?? ''}`,
      `H: report_descriptor=${DESCRIPTOR.replaceAll(' ', '').toUpperCase()}`,
      '',
      `P: ${hidPath}/hidraw/${node}`,
      `N: ${node}`,
      'E: SUBSYSTEM=hidraw',
      `E: DEVNAME=/dev/${node}`,
      '',
    ].join('\n'),
  );

  const written = [];
  const send = (report) => hardware.writeNode(`/dev/${node}`, report);
  return {
    /** Sends any bytes as an input report. */
    send,
    setMuted: (muted) => send([BUTTONS_REPORT, muted ? 0b10 : 0]),

    /** Waits for the next report that a program writes, and answers whether it lights the mute light. */
    async nextLight() {
      await waitFor(async () => written.push(...(await hardware.readNode(`/dev/${node}`))) >= 2, 'a light');
      const [id, lights] = written.splice(0, 2);
      if (id !== LIGHTS_REPORT || lights & ~0b100) throw new Error(`not the mute light: ${id} ${lights}`);
      return lights !== 0;
    },

    async unplug() {
      await hardware.remove(`/sys${hidPath}/hidraw/${node}`);
      await hardware.remove(`/sys${usbPath}`);
    },
  };
}

module.exports = { plugHeadset };
