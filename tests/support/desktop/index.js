// A real X server with a window manager, and real windows on it. The commands that `send` takes are listed in
// DesktopProgram.cpp and WindowProgram.cpp. A command that fails rejects.
//
//   const desktop = await startDesktop(t);
//   const window = await desktop.openWindow({ geometry: [100, 100, 200, 150], color: 'ff0000', title: 'Notes' });
//   const host = startHost(t, { env: desktop.env });
//   await desktop.xdotool('mousemove', 150, 150, 'click', 1);
//   await window.input(); // ['motion 50 50 0', 'button-down 1 50 50 0', ...]
'use strict';

const { execFile } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { promisify } = require('node:util');
const { CommandedProgram } = require('../commanded-program');
const { tempDir } = require('../files');

class TestWindow extends CommandedProgram {
  id;
  #input = [];

  /** What a host hands out as the window's native handle. */
  get handle() {
    const handle = Buffer.alloc(8);
    handle.writeUInt32LE(this.id);
    return handle;
  }

  /** All the input that the window has received so far. */
  async input() {
    this.#input.push(...(await this.send('events')).split(';').filter(Boolean));
    return [...this.#input];
  }
}

/** A window on the display of `env`. Each entry of `setup` is a command (`true` for one without arguments). */
async function openWindow(t, env, { show = true, ...setup } = {}) {
  const window = new TestWindow(t, 'halvoran-test-window', [], env);
  window.id = Number(await window.readAnswer());
  for (const [command, args] of Object.entries(setup)) await window.send(command, args === true ? [] : args);
  if (show) await window.send('show');
  return window;
}

class Desktop extends CommandedProgram {
  /** What a process needs in its environment to use this desktop. */
  env;
  #t;

  constructor(t, width, height, serverOptions) {
    super(t, 'halvoran-test-desktop', [width, height, ...serverOptions]);
    this.#t = t;
    Object.assign(this, { width, height });
  }

  openWindow(setup) {
    return openWindow(this.#t, this.env, setup);
  }

  /** The colour there, as 'rrggbb'. */
  pixel(x, y) {
    return this.send('pixel', x, y);
  }

  /** The whole screen as `{ width, height, bgra, at(x, y) }`. For a PNG, `send('screenshot', file)`. */
  async screenshot() {
    const file = path.join(tempDir(this.#t), 'screen.bgra');
    await this.send('screenshot', file);
    const { width, height } = this;
    const bgra = fs.readFileSync(file);
    const at = (x, y) =>
      bgra
        .readUIntLE((y * width + x) * 4, 3)
        .toString(16)
        .padStart(6, '0');
    return { width, height, bgra, at };
  }

  /** Adds or changes a display and answers its id. Start with the primary one. */
  async setMonitor(name, bounds, { primary = false } = {}) {
    return Number(await this.send('monitor', name, bounds, primary ? 'primary' : ''));
  }

  /** Runs an X program to its end and answers its output. */
  async run(program, ...args) {
    const { stdout } = await promisify(execFile)(program, args.map(String), {
      env: { ...process.env, ...this.env },
    });
    return stdout.trim();
  }

  xdotool(...args) {
    return this.run('xdotool', ...args);
  }
}

/** Starts Xvfb and Openbox, with two desktops, until the test `t` ends. */
async function startDesktop(t, { width = 800, height = 600, serverOptions = [] } = {}) {
  const desktop = new Desktop(t, width, height, serverOptions);
  desktop.env = { DISPLAY: await desktop.readAnswer() };
  return desktop;
}

module.exports = { openWindow, startDesktop };
