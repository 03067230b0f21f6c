// Emulated hardware for hosts: an empty /sys and no devices in /dev, until the test adds some.
//
//   const hardware = await fakeHardware(t);
//   const card = await hardware.plugCard({ serial: 'A1B2', signal: true });
//   const host = startHost(t, { env: hardware.env });
//
// umockdev names a process's udev socket after its descriptor, so only one host at a time follows hot-plug.
'use strict';

const { CommandedProgram } = require('../commanded-program');

/** Vendor and product id of an emulated capture card, as its test camera needs them. */
const CARD_USB_ID = '2935000c';

class FakeHardware {
  /** Puts a process in front of this hardware instead of the machine's. */
  env;
  #program;

  static async start(t) {
    const hardware = new FakeHardware();
    hardware.#program = new CommandedProgram(t, 'fake-hardware', [], { ASAN_OPTIONS: 'detect_leaks=0' });
    const root = await hardware.#program.readAnswer();
    hardware.env = { LD_PRELOAD: 'libumockdev-preload.so.0', UMOCKDEV_DIR: root };
    return hardware;
  }

  /** Adds the devices of a text in the format of umockdev-record, and announces them through udev. */
  add(description) {
    return this.#ask('add', description);
  }

  /** Announces the removal of the device at a path that starts with /sys/devices, and removes it. */
  remove(sysPath) {
    return this.#ask('remove', sysPath);
  }

  setAttribute(sysPath, name, value) {
    return this.#ask('setAttribute', sysPath, name, value);
  }

  /** Plays the device behind a node such as /dev/hidraw0: programs read these bytes from it. */
  writeNode(node, bytes) {
    return this.#ask('writeNode', node, Buffer.from(bytes).toString('base64'));
  }

  /** What programs have written to a node since the last call, which may be nothing yet. */
  async readNode(node) {
    return Buffer.from(await this.#ask('readNode', node), 'base64');
  }

  /**
   * Plugs in a USB capture card. For its picture, plug in a test camera with `usb: CARD_USB_ID` and the same
   * serial; for its sound, add a microphone whose id contains the serial.
   */
  async plugCard({ serial, signal = false }) {
    return {
      id: `${CARD_USB_ID}#@#${serial}`,
      name: await this.#ask('plugCard', serial, signal),
      setSignal: (present) => this.#ask('setCardSignal', serial, present),
      unplug: () => this.#ask('unplugCard', serial),
    };
  }

  #ask(...words) {
    return this.#program.send(words.map(encodeURIComponent));
  }
}

const fakeHardware = (t) => FakeHardware.start(t);

module.exports = { CARD_USB_ID, fakeHardware };
