// A real PulseAudio with the speakers 'speaker' (the default) and 'room', and 'microphone', which hears 'room'.
// The commands that `send` takes are listed in SoundProgram.cpp. A command that fails rejects.
//
//   const sound = await startSoundServer(t);
//   const host = startHost(t, { env: sound.env });
//   await sound.playTone('room', 440); // into the microphone
//   await sound.waitForTone('speaker', 440);
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { CommandedProgram } = require('../commanded-program');
const { tempDir } = require('../files');
const { waitFor } = require('../wait');

const AUDIBLE = 0.1;
const INAUDIBLE = 0.02;

const quoted = (properties) => Object.entries(properties).map(([name, value]) => `${name}="${value}"`);

class SoundServer extends CommandedProgram {
  /** What a process needs in its environment to use this server. */
  env;
  #t;

  constructor(t) {
    super(t, 'halvoran-test-sound', []);
    this.#t = t;
  }

  /** `properties` are the server's, such as `{ 'device.description': 'Headset', 'device.bus': 'bluetooth' }`. */
  addSpeaker(id, properties = {}) {
    return this.send('speaker', id, quoted(properties));
  }

  addMicrophone(id, hears = 'room', properties = {}) {
    return this.send('microphone', id, hears, quoted(properties));
  }

  remove(id) {
    return this.send('remove', id);
  }

  defaultSpeaker() {
    return this.send('pactl', 'get-default-sink');
  }

  /** Another program plays a tone until `send('quiet')`. On the speaker 'default' it follows the default. */
  playTone(speaker, hertz, amplitude = 0.25) {
    return this.send('tone', speaker, hertz, amplitude);
  }

  /** The amplitude, from 0 to 1, of a tone in the next 100 ms of a speaker or a microphone. */
  async level(device, hertz) {
    return Number(await this.send('level', device, hertz));
  }

  waitForTone(device, hertz) {
    return waitFor(async () => (await this.level(device, hertz)) > AUDIBLE, `${hertz} Hz on ${device}`);
  }

  waitForNoTone(device, hertz) {
    return waitFor(
      async () => (await this.level(device, hertz)) < INAUDIBLE,
      `the end of ${hertz} Hz on ${device}`,
    );
  }

  /** The next sound of a speaker or a microphone, as an Int16Array of mono samples at 48 kHz. */
  async record(device, milliseconds) {
    const file = path.join(tempDir(this.#t), 'sound.raw');
    await this.send('record', device, milliseconds, file);
    return new Int16Array(new Uint8Array(fs.readFileSync(file)).buffer);
  }
}

/** Starts the server, until the test `t` ends. */
async function startSoundServer(t) {
  const server = new SoundServer(t);
  server.env = { PULSE_SERVER: await server.readAnswer() };
  return server;
}

module.exports = { startSoundServer };
