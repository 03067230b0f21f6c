// Each example, copied into a program of a user's own outside the checkout with only the packed package installed,
// runs to its end on a private desktop and sound server.
'use strict';

const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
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

/** Each example, with what it must have said by its end. */
const EXAMPLES = [
  ['share-desktop', /reader +\d+x\d+, [1-9]\d* frames a second\n[^]*saved the last frame/],
  ['share-key', /heard the share key HALVOR\n/],
  ['tips', /tip 1: closed\n[^]*tip 2: closed\n[^]*tip 3: closed\n/],
];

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

/** A program that has installed the packed package, and holds a copy of examples/ and nothing else of ours. */
async function programWithExamples(t) {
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
  fs.cpSync(path.join(root, 'examples'), path.join(app, 'examples'), {
    recursive: true,
    filter: (file) => !file.endsWith('CMakeLists.txt'),
  });
  return app;
}

test(
  'each example runs from a program of its own that has only the packed package',
  { skip: preset !== 'release' && 'only the release build is packed' },
  async (t) => {
    const [app, desktop, sound] = await Promise.all([
      programWithExamples(t),
      startDesktop(t),
      startSoundServer(t),
    ]);
    // The microphone hears the room, so that is where the sound of a share key goes.
    const env = {
      ...isolatedEnvironment(app, runtimeFolder(t)),
      ...desktop.env,
      ...sound.env,
      PULSE_SINK: 'room',
    };
    for (const [example, said] of EXAMPLES) {
      await t.test(example, async () => {
        const { code, output } = await runIn(app, process.execPath, [`examples/${example}/main.js`], env);
        assert.equal(code, 0, output);
        assert.match(output, said);
      });
    }
  },
);
