// A Node process that loads addons for a test. An addon keeps its loop alive, keeps state until its process ends
// and may crash, so no test loads one into the test runner.
//
//   const host = startHost(t, { env: desktop.env });
//   const power = await host.load('power');
//   assert.equal(await power.init(host.home, 0), 0);
//   const [level] = await power.events.next('BATTERY_LEVEL');
'use strict';

const { execFileSync, spawn } = require('node:child_process');
const { once } = require('node:events');
const path = require('node:path');
const { cleanUp } = require('./cleanup');
const { tempDir } = require('./files');
const { addonPath, preset } = require('./paths');
const { declaredEvents } = require('./typings');
const { PATIENCE_MS, waitFor } = require('./wait');

/** The events that one addon has sent so far. */
class Events {
  /** Every `{ event, args }`, in the order of delivery. */
  log = [];
  #taken = new Set();
  #host;

  constructor(host) {
    this.#host = host;
  }

  /** The arguments of every `event` so far. */
  all(event) {
    return this.log.filter((entry) => entry.event === event).map((entry) => entry.args);
  }

  /** Waits for the earliest `event` that `accept`s and that no earlier call took, and answers its arguments. */
  async next(event, accept = () => true) {
    const entry = await waitFor(() => {
      const found = this.log.find((it) => it.event === event && !this.#taken.has(it) && accept(...it.args));
      if (!found) this.#host.assertRunning();
      return found;
    }, `${event} with ${accept}`);
    this.#taken.add(entry);
    return entry.args;
  }

  clear() {
    this.log = [];
  }
}

/** Leaves a host no way to the user's own display, sound server or home. */
function isolatedEnvironment(home, runtime = home) {
  const own = /^(DISPLAY|WAYLAND_DISPLAY|DBUS_.*|PULSE_.*|PIPEWIRE_.*|XDG_.*|NODE_TEST_CONTEXT)$/;
  const inherited = Object.entries(process.env).filter(([name]) => !own.test(name));
  return { ...Object.fromEntries(inherited), HOME: home, XDG_RUNTIME_DIR: runtime };
}

/** The hosts of one test are processes of one session of the user: they share its private runtime folder. */
const runtimeFolders = new WeakMap();
function runtimeFolder(t) {
  if (!runtimeFolders.has(t)) runtimeFolders.set(t, tempDir(t));
  return runtimeFolders.get(t);
}

/**
 * Node is not built with the sanitizers, so their runtime is loaded ahead of it. Node itself leaks at exit. Fault
 * signals are left to the handlers of the client and of Node, as they are without the sanitizers.
 */
function withSanitizers(env) {
  if (preset !== 'asan') return env;
  const locate = (library) =>
    execFileSync('g++', [`-print-file-name=${library}`], { encoding: 'utf8' }).trim();
  return {
    ...env,
    LD_PRELOAD: [locate('libasan.so'), locate('libstdc++.so'), env.LD_PRELOAD].filter(Boolean).join(':'),
    ASAN_OPTIONS:
      'detect_leaks=0:verify_asan_link_order=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allocator_may_return_null=1',
    UBSAN_OPTIONS: 'print_stacktrace=1',
  };
}

class Host {
  /** The host's private home folder, which is also its working directory. */
  home;
  stdout = '';
  stderr = '';
  #child;
  #closed;
  #end = null;
  #endExpected = false;
  #replies = new Map();
  #lastId = 0;
  #events = new Map();

  constructor(t, { env = {}, wrapper = [], nodeOptions = [] }) {
    this.home = env.HOME ?? tempDir(t);
    const [command, ...args] = [
      ...wrapper,
      process.execPath,
      ...nodeOptions,
      require.resolve('./host-process'),
    ];
    this.#child = spawn(command, args, {
      cwd: this.home,
      env: withSanitizers({ ...isolatedEnvironment(this.home, runtimeFolder(t)), ...env }),
      stdio: ['ignore', 'pipe', 'pipe', 'ipc'],
      serialization: 'advanced',
    });
    this.#child.stdout.on('data', (text) => (this.stdout += text));
    this.#child.stderr.on('data', (text) => (this.stderr += text));
    this.#child.on('message', (message) => this.#receive(message));
    this.#closed = once(this.#child, 'close').then(([code, signal]) => {
      this.#end = { code, signal };
      for (const { reject } of this.#replies.values()) reject(this.#endError());
    });
    cleanUp(t, () => this.#finish());
  }

  get pid() {
    return this.#child.pid;
  }

  /**
   * Loads a shipped addon by its short name, or any addon by its path. The answer has the addon's functions, now
   * async, and its `events`: by default all that its typings declare.
   */
  async load(addon, events = path.isAbsolute(addon) ? [] : declaredEvents(addon)) {
    const file = path.isAbsolute(addon) ? addon : addonPath(addon);
    const name = path.basename(file, '.node').replace(/^halvoran-/, '');
    const remote = { events: new Events(this) };
    this.#events.set(name, remote.events);
    for (const method of await this.#request('load', name, file, events)) {
      remote[method] = (...args) => this.#request('call', name, method, args);
    }
    return remote;
  }

  /** Calls `body(addons, ...args)` inside the host and answers its result. It sees `require`, but no variable. */
  run(body, ...args) {
    return this.#request('run', body.toString(), args);
  }

  /** Calls `process.exit(code)` in the host, then as `ended`. */
  exit(code = 0) {
    this.run((_, exitCode) => process.exit(exitCode), code).catch(() => {});
    return this.ended();
  }

  kill(signal) {
    this.#child.kill(signal);
  }

  /** Waits for the host's end and answers `{ code, signal }`. A host that ends unawaited fails its test. */
  async ended() {
    this.#endExpected = true;
    const timer = setTimeout(() => this.kill('SIGKILL'), PATIENCE_MS);
    await this.#closed;
    clearTimeout(timer);
    return this.#end;
  }

  assertRunning() {
    if (this.#end) throw this.#endError();
  }

  #endError() {
    return new Error(`the host ended with ${this.#end.signal ?? this.#end.code}\n${this.stderr}`);
  }

  async #finish() {
    if (this.#endExpected) return;
    const { code } = await this.exit(0);
    if (code !== 0) throw this.#endError();
  }

  #request(request, ...args) {
    return new Promise((resolve, reject) => {
      this.assertRunning();
      const id = ++this.#lastId;
      this.#replies.set(id, { resolve, reject });
      this.#child.send({ id, request, args }, () => {}); // a failed send is reported by the host's end
    });
  }

  #receive(message) {
    if ('event' in message) {
      this.#events.get(message.name).log.push({ event: message.event, args: message.args });
      return;
    }
    const { resolve, reject } = this.#replies.get(message.id);
    this.#replies.delete(message.id);
    if ('error' in message) reject(message.error);
    else resolve(message.result);
  }
}

/**
 * Starts a host that lives until the test `t` ends, and must then exit cleanly.
 * `env` adds to an environment without display or sound server; `wrapper` is a command to run Node under.
 */
const startHost = (t, options = {}) => new Host(t, options);

module.exports = { startHost, isolatedEnvironment, runtimeFolder };
