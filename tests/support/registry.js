// A package registry on the loopback that serves the project's own installed npm packages, so that a test can
// install something that depends on them as a user would, without reaching the network.
//
//   const registry = await startRegistry(t, folder);
//   execFile('npm', ['install', `--registry=${registry}`, ...]);
'use strict';

const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { cleanUp } = require('./cleanup');
const { root } = require('./paths');

/** The project's installed copy of `name` packed into `folder`, with what a registry says of it. */
function pack(name, folder, address) {
  const source = path.join(root, 'node_modules', name);
  const manifest = JSON.parse(fs.readFileSync(path.join(source, 'package.json'), 'utf8'));
  const [{ filename }] = JSON.parse(
    execFileSync('npm', ['pack', '--json', '--pack-destination', folder, source], { encoding: 'utf8' }),
  );
  const tarball = path.join(folder, filename);
  const integrity = `sha512-${crypto.createHash('sha512').update(fs.readFileSync(tarball)).digest('base64')}`;
  const version = { ...manifest, dist: { tarball: `${address}/-/${filename}`, integrity } };
  return {
    tarball,
    packument: { name, 'dist-tags': { latest: manifest.version }, versions: { [manifest.version]: version } },
  };
}

/** Starts the registry, which packs into `folder` what it is asked for, and answers its address. */
async function startRegistry(t, folder) {
  const packed = new Map();
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(request.url.slice(1));
    if (wanted.startsWith('-/')) {
      const tarball = path.join(folder, path.basename(wanted));
      if (!fs.existsSync(tarball)) return response.writeHead(404).end();
      return fs.createReadStream(tarball).pipe(response.writeHead(200));
    }
    if (!fs.existsSync(path.join(root, 'node_modules', wanted, 'package.json'))) {
      return response.writeHead(404).end();
    }
    if (!packed.has(wanted)) packed.set(wanted, pack(wanted, folder, address));
    response.writeHead(200, { 'content-type': 'application/json' });
    response.end(JSON.stringify(packed.get(wanted).packument));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = `http://127.0.0.1:${server.address().port}`;
  cleanUp(t, () => new Promise((resolve) => server.close(resolve)));
  return address;
}

module.exports = { startRegistry };
