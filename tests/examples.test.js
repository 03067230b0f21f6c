// Each example, as the packed package ships it, runs by the command that it and the README give, from a program of a
// user's own outside the checkout that has installed only that package, to its end on a private desktop and sound
// server.
'use strict';

const assert = require('node:assert/strict');
const { execFile, spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { promisify } = require('node:util');
const { startDesktop } = require('./support/desktop');
const { tempDir } = require('./support/files');
const { isolatedEnvironment, runtimeFolder } = require('./support/host');
const { preset, root } = require('./support/paths');
const { startRegistry } = require('./support/registry');
const { startSoundServer } = require('./support/sound');
const { PATIENCE_MS } = require('./support/wait');

/** Runs a command in `app` and answers its exit code and output. */
async function runIn(app, command, args, env) {
  try {
    const { stdout, stderr } = await promisify(execFile)(command, args, {
      cwd: app,
      env,
      timeout: 2 * PATIENCE_MS,
      killSignal: 'SIGKILL',
    });
    return { code: 0, stdout, output: `${stdout}${stderr}` };
  } catch (error) {
    return { code: error.code ?? error.signal, output: `${error.stdout}${error.stderr}` };
  }
}

/** A program that has installed the packed package, and holds nothing else of ours. */
async function programWithPackage(t) {
  const app = tempDir(t);
  const env = Object.fromEntries(
    Object.entries(isolatedEnvironment(app)).filter(([name]) => !/^npm_/i.test(name)),
  );
  fs.writeFileSync(path.join(app, 'package.json'), JSON.stringify({ name: 'app', private: true }));
  // `npm test` has built the package; the package test sees that packing builds it.
  const packed = await runIn(app, 'npm', ['pack', '--json', '--ignore-scripts', root], env);
  assert.equal(packed.code, 0, packed.output);
  const [{ filename }] = JSON.parse(packed.stdout);
  const registry = await startRegistry(t, tempDir(t));
  const installed = await runIn(
    app,
    'npm',
    ['install', `--registry=${registry}`, '--no-audit', '--no-fund', `./${filename}`],
    { ...env, npm_config_update_notifier: 'false' },
  );
  assert.equal(installed.code, 0, installed.output);
  return app;
}

/** The command that runs `example` from a program's folder, as the example's first lines give it. */
function commandOf(app, example) {
  const source = fs.readFileSync(
    path.join(app, 'node_modules/halvoran/examples', example, 'main.js'),
    'utf8',
  );
  const command = source.match(/^\/\/ {3}(node \S+)/m)?.[1];
  assert.ok(command, `${example} names its command`);
  return command;
}

/** The server's key codes of Control, Shift and H; by their names xdotool would add modifiers of its own. */
const [CONTROL, SHIFT, KEY_H] = [37, 50, 43];

/** The microphone hears the room, so that is where the default speaker has to play. */
const intoTheRoom = async ({ sound }) => (await sound.send('pactl', 'set-default-sink', 'room'), []);

/**
 * Each example: its arguments, what the user does once it has said something, and what it must have said by its
 * end. `scene` has the desktop, a window on it and the sound server.
 */
const EXAMPLES = [
  ['share-desktop', [], () => [], /reader +\d+x\d+, [1-9]\d* frames a second\n[^]*saved the last frame/],
  ['share-key', [], intoTheRoom, /heard the share key HALVOR\n/],
  [
    'sound-tests',
    [],
    intoTheRoom,
    /echo test: the microphone hears the speaker\n[^]*microphone test: done\n/,
  ],
  ['tips', [], () => [], /tip 1: closed\n[^]*tip 2: closed\n[^]*tip 3: closed\n/],
  [
    'devices',
    ['2'],
    ({ sound }) => [
      [/Watching for devices/, () => sound.addSpeaker('headphones')],
      [/a speaker came/, () => sound.remove('headphones')],
    ],
    /speaker +\* [^]*a speaker came: [^]*a speaker went: /,
  ],
  [
    'watch-window',
    ['Notes'],
    ({ desktop, window }) => [
      [/watching "Notes"/, () => desktop.xdotool('windowmove', window.id, 300, 200)],
      [/: now \d+x\d+ at/, () => desktop.xdotool('mousemove', 350, 250)],
      [/the mouse entered/, () => window.close()],
    ],
    /: now \d+x\d+ at [^]*the mouse entered[^]*closed or put away/,
  ],
  [
    'hot-keys',
    ['1'],
    ({ desktop }) => [
      [/Press Ctrl\+Shift\+H/, () => desktop.xdotool('keydown', CONTROL, SHIFT, KEY_H)],
      [/is down/, () => desktop.xdotool('keyup', KEY_H, SHIFT, CONTROL)],
    ],
    /Ctrl\+Shift\+H is up: 1 of 1\n/,
  ],
];

/** Runs a command of node in `app`. Each time that its output first matches the next step's pattern, the step's action runs. */
async function runExample(app, command, args, env, steps) {
  const [, script] = command.split(' ');
  const child = spawn(process.execPath, [script, ...args], { cwd: app, env });
  const ended = once(child, 'exit');
  const timer = setTimeout(() => child.kill('SIGKILL'), 2 * PATIENCE_MS);
  let output = '';
  let acting = Promise.resolve();
  const onText = (text) => {
    output += text;
    while (steps.length > 0 && steps[0][0].test(output)) {
      const [, act] = steps.shift();
      acting = acting.then(act);
    }
  };
  child.stdout.on('data', onText);
  child.stderr.on('data', onText);
  const [code, signal] = await ended;
  clearTimeout(timer);
  await acting;
  return { code: code ?? signal, output };
}

test(
  'each example of the package runs by the command that it and the README give, in a program that has only the package',
  { skip: preset !== 'release' && 'only the release build is packed' },
  async (t) => {
    const [app, desktop, sound] = await Promise.all([
      programWithPackage(t),
      startDesktop(t),
      startSoundServer(t),
    ]);
    const window = await desktop.openWindow({ geometry: [100, 100, 200, 150], title: 'Notes' });
    // The microphone hears the room, so that is where the speaker's sound goes.
    const env = {
      ...isolatedEnvironment(app, runtimeFolder(t)),
      ...desktop.env,
      ...sound.env,
      PULSE_SINK: 'room',
    };
    const readme = fs.readFileSync(path.join(app, 'node_modules/halvoran/README.md'), 'utf8');
    const shipped = fs.readdirSync(path.join(app, 'node_modules/halvoran/examples'));
    assert.deepEqual(shipped.sort(), EXAMPLES.map(([example]) => example).sort());
    for (const [example, args, scene, said] of EXAMPLES) {
      await t.test(example, async () => {
        const command = commandOf(app, example);
        assert.ok(readme.includes(`\`${command}`), `the README gives ${command}`);
        const steps = await scene({ desktop, window, sound });
        const { code, output } = await runExample(app, command, args, env, steps);
        assert.equal(code, 0, output);
        assert.match(output, said);
      });
    }
  },
);
