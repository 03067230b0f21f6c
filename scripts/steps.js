// The steps that the npm scripts are made of: installing, configuring, building, running.
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const jobs = os.availableParallelism();

function announce(title) {
  console.log(`\n== ${title}`);
}

function fail(reason) {
  console.error(`\nhalvoran: ${reason}`);
  process.exit(1);
}

/** Runs a command in the project's root with its output shown, and ends the script when it fails. */
function run(command, args, { env, otherwise = `${command} failed` } = {}) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit', env: { ...process.env, ...env } });
  if (result.error?.code === 'ENOENT') fail(`${command} is not installed. ${otherwise}`);
  if (result.status !== 0) fail(otherwise);
}

/** The project's files (or those of a tree like it at `base`) whose path from the root matches `pattern`, sorted. */
function findFiles(pattern, folder = '', base = root) {
  const generated = new Set(['.git', 'build', 'node_modules']);
  return fs
    .readdirSync(path.join(base, folder), { withFileTypes: true })
    .filter((entry) => !generated.has(entry.name))
    .flatMap((entry) => {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) return findFiles(pattern, file, base);
      return pattern.test(file) ? [file] : [];
    })
    .sort();
}

function debianPackages(groups) {
  const lines = fs.readFileSync(path.join(__dirname, 'debian-packages.txt'), 'utf8').split('\n');
  const packages = new Set();
  let wanted = false;
  for (const line of lines.map((text) => text.replace(/#.*/, '').trim())) {
    if (line.startsWith('[')) wanted = groups.includes(line.slice(1, -1));
    else if (line && wanted) packages.add(line);
  }
  return [...packages];
}

function installDebianPackages(groups) {
  const wanted = debianPackages(groups);
  const query = spawnSync('dpkg-query', ['-W', '-f=${Package} ${db:Status-Status}\n', ...wanted]);
  if (query.error) {
    console.log(`This is not Debian, so nothing is installed. The equivalents of these are needed:`);
    console.log(wanted.join(' '));
    return;
  }
  const states = query.stdout.toString().split('\n');
  const missing = wanted.filter((name) => !states.includes(`${name} installed`));
  if (missing.length === 0) return;

  announce(`Installing Debian packages: ${missing.join(' ')}`);
  const otherwise = `These packages are missing. As root, run:\n  apt-get install ${missing.join(' ')}`;
  const [command, ...aptGet] = [
    ...(process.getuid() === 0 ? [] : ['sudo']),
    ...['env', 'DEBIAN_FRONTEND=noninteractive', 'apt-get', '-q', '-o', 'DPkg::Lock::Timeout=300'],
  ];
  run(command, [...aptGet, 'update'], { otherwise });
  run(command, [...aptGet, 'install', '-y', '--no-install-recommends', ...missing], { otherwise });
}

function installNpmPackages() {
  // The lock file tells the versions; package.json may give only ranges.
  const { packages } = require('../package-lock.json');
  const { dependencies, devDependencies } = packages[''];
  const installed = (name) => {
    const manifest = path.join(root, 'node_modules', name, 'package.json');
    return fs.existsSync(manifest) && require(manifest).version === packages[`node_modules/${name}`]?.version;
  };
  if (Object.keys({ ...dependencies, ...devDependencies }).every(installed)) return;

  announce('Installing npm packages');
  run('npm', ['ci', '--include=dev', '--no-audit', '--no-fund'], {
    otherwise: 'The npm packages could not be installed.',
  });
}

/** Installs what is missing of the npm packages and of the named groups of debian-packages.txt. */
function install(...groups) {
  installDebianPackages(groups);
  installNpmPackages();
}

/** The source folder that `folder` was configured for, if it holds a CMake cache. */
function configuredSource(folder) {
  try {
    const cache = fs.readFileSync(path.join(folder, 'CMakeCache.txt'), 'utf8');
    return cache.match(/^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$/m)?.[1];
  } catch {
    return undefined;
  }
}

/** Whether `source` names this checkout, also through links. */
function isThisCheckout(source) {
  try {
    return fs.realpathSync(source) === fs.realpathSync(root);
  } catch {
    return false;
  }
}

function configure(preset) {
  // A checkout that was moved or copied brings a build folder that CMake refuses, since it belongs to the old place.
  const source = configuredSource(path.join(root, 'build', preset));
  const fresh = source !== undefined && !isThisCheckout(source);
  if (fresh) console.log(`build/${preset} was configured for ${source}; configuring it afresh for ${root}.`);
  const options = [
    ...(fresh ? ['--fresh'] : []),
    '--log-level=WARNING',
    `-DNODE_EXECUTABLE=${process.execPath}`,
  ];
  run('cmake', ['--preset', preset, ...options], {
    otherwise: 'The build could not be configured; the lines above say what is missing.',
  });
}

function build(preset, target = 'all') {
  announce(`Building (${preset})`);
  configure(preset);
  run('cmake', ['--build', `build/${preset}`, '--target', target], { otherwise: 'The build failed.' });
}

module.exports = { root, jobs, announce, fail, run, findFiles, install, configure, build };
