// A program of a user's own installs the packed project beside Node typings of its own, which the package then uses
// rather than bring a second copy, and calls two addons from type-checked TypeScript and from an ES module. What is packed needs only the Debian packages that the README names.
'use strict';

const assert = require('node:assert/strict');
const { execFile, execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { promisify } = require('node:util');
const { tempDir } = require('./support/files');
const { startRegistry } = require('./support/registry');
const { isolatedEnvironment } = require('./support/host');
const { dist, preset, root } = require('./support/paths');
const { addonNames } = require('./support/typings');
const { PATIENCE_MS } = require('./support/wait');

// Neither addon needs a display or a sound server. The watch sends all three events at once when it starts.
const PROGRAM = `
import * as diagnose from 'halvoran/diagnose';
import * as power from 'halvoran/power';
import type { ShareMemoryDiff } from 'halvoran/rtc-client';
import type { WindowHandle } from 'halvoran/windowmanager';

// Types that stand on Node's Buffer, from the program's own typings.
const noWindow: WindowHandle = Buffer.alloc(8);
const nothingShown: Pick<ShareMemoryDiff, 'buffer'> = { buffer: noWindow.subarray(0, 0) };

const sent: { remain?: number; external?: boolean; saving?: boolean } = {};

function reportOnceComplete(): void {
  if (Object.keys(sent).length < 3) return;
  power.stopWatch();
  const machine = { os: diagnose.getOsVersion('none'), manufacturer: diagnose.getManufacturer('none') };
  if (nothingShown.buffer.length !== 0) throw new Error('a Buffer of nothing holds something');
  const now = { remain: power.getPowerRemain(), external: power.checkExternalSupply() };
  console.log(JSON.stringify({ machine, now, sent }));
  process.exit(0);
}

power.on('CALLBACK_POWER_REMAIN', (percent) => { sent.remain = percent; reportOnceComplete(); });
power.on('CALLBACK_EXTERNAL_SUPPLY', (external) => { sent.external = external; reportOnceComplete(); });
power.on('CALLBACK_SAVER_STATE', (saving) => { sent.saving = saving; reportOnceComplete(); });
power.startWatch(0);
`;

// Node 20 cannot import an addon; an ES module loads it through `createRequire`, as the README says.
const MODULE = `
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const diagnose = require('halvoran/diagnose');
const power = require('halvoran/power');

console.log(JSON.stringify({ os: diagnose.getOsVersion('none'), remain: power.getPowerRemain() }));
process.exit(0);
`;

// A typed ES module, as the README says: the addon keeps its typings, so the wrong line is refused.
const TYPED_MODULE = `
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const power: typeof import('halvoran/power') = require('halvoran/power');

const remain: number = power.getPowerRemain();
power.startWatch('1000'); // refused: the period is a number
console.log(remain);
`;

// Each line marked "refused" must draw an error, and nothing else may: no other line, no declaration of the typings.
const WRONG = `
import * as diagnose from 'halvoran/diagnose';
import * as power from 'halvoran/power';

diagnose.getMAC(); // refused: the fallback is missing
const remain: string = power.getPowerRemain(); // refused: it is a number
power.startWatch('1000'); // refused: the period is a number
power.on('CALLBACK_POWER_REMAIN', (percent: string) => percent.length); // refused: the event carries a number
power.on('CALLBACK_BATTERY_LOW', () => 0); // refused: there is no such event
`;

// How a program of today compiles: by `exports`, into CommonJS, since Node loads an addon only through `require`.
const COMPILE = ['--skipLibCheck', '--module', 'nodenext', '--outDir', 'out'];

/**
 * Runs a command in `app`, which is also its home, and answers its exit code and output. It sees no desktop or sound
 * server of the user's, and no setting of the npm that runs the tests.
 */
async function runIn(app, command, args) {
  const outer = Object.entries(isolatedEnvironment(app)).filter(([name]) => !/^npm_/i.test(name));
  const env = { ...Object.fromEntries(outer), npm_config_update_notifier: 'false' };
  try {
    const { stdout } = await promisify(execFile)(command, args, { cwd: app, env, timeout: 4 * PATIENCE_MS });
    return { code: 0, stdout };
  } catch (error) {
    return { code: error.code, stdout: `${error.stdout}${error.stderr}` };
  }
}

/** Asserts that a command succeeds and answers its output. */
async function mustRun(app, command, args) {
  const { code, stdout } = await runIn(app, command, args);
  assert.equal(code, 0, `${command} ${args.join(' ')}:\n${stdout}`);
  return stdout;
}

/**
 * Packs the project as its package.json says and installs it into `app`, with the project's own TypeScript and Node
 * typings of a later major version, as an Electron app has: the project's own, renumbered. What the package and those
 * typings depend on comes from a registry as it would for a user.
 */
async function installPacked(t, app) {
  fs.writeFileSync(path.join(app, 'package.json'), JSON.stringify({ name: 'app', private: true }));
  const [{ filename }] = JSON.parse(await mustRun(app, 'npm', ['pack', '--json', root]));
  const typescript = path.join(root, 'node_modules', 'typescript');
  const typings = path.join(app, 'later-node-typings');
  fs.cpSync(path.join(root, 'node_modules/@types/node'), typings, { recursive: true });
  const manifest = JSON.parse(fs.readFileSync(path.join(typings, 'package.json'), 'utf8'));
  fs.writeFileSync(path.join(typings, 'package.json'), JSON.stringify({ ...manifest, version: '99.0.0' }));
  const registry = await startRegistry(t, tempDir(t));
  await mustRun(app, 'npm', [
    'install',
    `--registry=${registry}`,
    '--no-audit',
    '--no-fund',
    `./${filename}`,
    typescript,
    './later-node-typings',
  ]);
  const own = JSON.parse(fs.readFileSync(path.join(app, 'package.json'), 'utf8')).dependencies;
  assert.deepEqual(Object.keys(own).sort(), ['@types/node', 'halvoran', 'typescript']);
  const seen = require.resolve('@types/node/package.json', {
    paths: [path.join(app, 'node_modules/halvoran')],
  });
  assert.equal(require(seen).version, '99.0.0', "the package uses the program's own Node typings");
}

/** The `file:line` of each error that tsc reports, each once. */
function erroneousLines(output) {
  return [
    ...new Set(
      [...output.matchAll(/^(\S+)\((\d+),\d+\): error TS/gm)].map(([, file, line]) => `${file}:${line}`),
    ),
  ];
}

test(
  'a program installs the package and calls two addons from type-checked TypeScript and an ES module',
  { skip: preset !== 'release' && 'only the release build is packed' },
  async (t) => {
    const app = tempDir(t);
    await installPacked(t, app);
    for (const name of addonNames) {
      for (const file of [`build/dist/halvoran-${name}.node`, `addons/halvoran-${name}/index.d.ts`]) {
        assert.ok(fs.existsSync(path.join(app, 'node_modules/halvoran', file)), `${file} is packed`);
      }
    }

    const packed = path.join(app, 'node_modules/halvoran');
    const readme = fs.readFileSync(path.join(packed, 'README.md'), 'utf8');
    const links = [...readme.matchAll(/\]\(([^):#]+)\)/g)].map(([, link]) => link);
    assert.ok(links.length > 0);
    assert.deepEqual(
      links.filter((link) => !fs.existsSync(path.join(packed, link))),
      [],
      "the README's links lead to files of the package",
    );

    fs.writeFileSync(path.join(app, 'main.ts'), PROGRAM);
    fs.writeFileSync(path.join(app, 'wrong.ts'), WRONG);
    fs.writeFileSync(path.join(app, 'typed.mts'), TYPED_MODULE);
    const tsc = [path.join(app, 'node_modules/typescript/bin/tsc'), '--strict'];
    const [check, typedCheck] = await Promise.all([
      // tsc's defaults resolve packages the old way, which knows nothing of `exports`. This check also reads the
      // typings' own declarations, which the compilation skips.
      runIn(app, process.execPath, [...tsc, '--noEmit', 'main.ts', 'wrong.ts']),
      runIn(app, process.execPath, [...tsc, '--noEmit', ...COMPILE.slice(0, 3), 'typed.mts']),
      mustRun(app, process.execPath, [...tsc, ...COMPILE, 'main.ts']),
    ]);
    assert.notEqual(check.code, 0);
    const refused = (file, source) =>
      source
        .split('\n')
        .flatMap((text, index) => (/\/\/ refused/.test(text) ? [`${file}:${index + 1}`] : []));
    assert.deepEqual(erroneousLines(check.stdout), refused('wrong.ts', WRONG), check.stdout);
    assert.deepEqual(
      erroneousLines(typedCheck.stdout),
      refused('typed.mts', TYPED_MODULE),
      typedCheck.stdout,
    );

    const output = await mustRun(app, process.execPath, ['out/main.js']);
    const { machine, now, sent } = JSON.parse(output);
    assert.deepEqual(machine, { os: os.release().match(/^\d+\.\d+\.\d+/)[0], manufacturer: 'Apple Inc.' });
    assert.ok(Number.isInteger(now.remain) && now.remain >= 0 && now.remain <= 100, `${now.remain}%`);
    assert.deepEqual(sent, { ...now, saving: false });

    fs.writeFileSync(path.join(app, 'main.mjs'), MODULE);
    const loaded = JSON.parse(await mustRun(app, process.execPath, ['main.mjs']));
    assert.deepEqual(loaded, { os: machine.os, remain: now.remain });
  },
);

/** The packages of the README's `apt-get install` line. */
function runTimePackages() {
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  return readme
    .match(/^apt-get install (.*)$/m)[1]
    .split(' ')
    .filter((word) => !word.startsWith('-'));
}

/** `packages` and everything that they depend on, however deep. */
function withDependencies(packages) {
  const leaveOut = ['recommends', 'suggests', 'conflicts', 'breaks', 'replaces', 'enhances'].map(
    (it) => `--no-${it}`,
  );
  const tree = execFileSync('apt-cache', ['depends', '--recurse', ...leaveOut, ...packages], {
    encoding: 'utf8',
  });
  return new Set(tree.split('\n').filter((line) => /^[^\s<]/.test(line)));
}

/** The Debian package that holds each of `files`, by file. dpkg knows a file by one of its names, through /usr or not. */
function packagesOf(files) {
  const namesOf = (file) => {
    const real = fs.realpathSync(file);
    return [...new Set([file, real, real.replace(/^\/usr\//, '/')])];
  };
  const search = spawnSync('dpkg', ['-S', ...files.flatMap(namesOf)], { encoding: 'utf8' });
  const owners = new Map();
  for (const [, owner, name] of search.stdout.matchAll(/^([^:\s]+)(?::\S+)?: (.*)$/gm))
    owners.set(name, owner);
  return new Map(
    files.map((file) => [
      file,
      namesOf(file)
        .map((name) => owners.get(name))
        .find(Boolean),
    ]),
  );
}

test(
  "the README's Debian packages hold every library that a shipped file links, apart from our own",
  { skip: preset !== 'release' && 'the sanitizers bring libraries of their own' },
  () => {
    const installable = withDependencies(runTimePackages());
    const shipped = fs.readdirSync(dist).filter((name) => /\.(node|so)$/.test(name));
    assert.ok(shipped.length > 13, shipped.join(' '));
    const users = new Map(); // of each library from outside, the files that link it
    for (const name of shipped) {
      const linked = execFileSync('ldd', [path.join(dist, name)], { encoding: 'utf8' });
      assert.doesNotMatch(linked, /not found/, `${name}:\n${linked}`);
      for (const [, library] of linked.matchAll(/=> (\/\S+)/g)) {
        if (path.dirname(fs.realpathSync(library)) === fs.realpathSync(dist)) continue;
        users.set(library, [...(users.get(library) ?? []), name]);
      }
    }
    const outside = new Map();
    for (const [library, owner] of packagesOf([...users.keys()])) {
      if (!installable.has(owner))
        outside.set(library, `${owner ?? 'no package'}, for ${users.get(library)}`);
    }
    assert.deepEqual(Object.fromEntries(outside), {});
  },
);
