// What a process holds at one moment: memory, descriptors, threads, shared memory and X resources.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const MB = 1024 * 1024;

/** A field of /proc/PID/status, in bytes where it is given in kB. */
function statusField(status, name) {
  const [, value, unit] = status.match(new RegExp(`^${name}:\\s*(\\d+)\\s*(kB)?`, 'm'));
  return Number(value) * (unit ? 1024 : 1);
}

/** The files of /dev/shm that the process has mapped or open, by inode, with their sizes. */
function sharedFiles(pid) {
  const files = new Map();
  for (const line of fs.readFileSync(`/proc/${pid}/maps`, 'utf8').split('\n')) {
    const [range, , , , inode, file] = line.split(/\s+/);
    if (!file?.startsWith('/dev/shm/')) continue;
    // A file that was removed counts by what of it is mapped.
    const [start, end] = range.split('-').map((address) => parseInt(address, 16));
    files.set(Number(inode), Math.max(files.get(Number(inode)) ?? 0, end - start));
  }
  for (const fd of fs.readdirSync(`/proc/${pid}/fd`)) {
    try {
      const link = path.join(`/proc/${pid}/fd`, fd);
      if (!fs.readlinkSync(link).startsWith('/dev/shm/')) continue;
      const { ino, size } = fs.statSync(link);
      files.set(ino, Math.max(files.get(ino) ?? 0, size));
    } catch {
      // closed meanwhile
    }
  }
  return files;
}

/** Parses the desktop's answer to "resources": `{ clients, 'pixmap-bytes', window, pixmap, ... }`. */
function parseResources(answer) {
  const words = answer.split(' ');
  const counts = {};
  for (let index = 0; index < words.length; index += 2) counts[words[index]] = Number(words[index + 1]);
  return counts;
}

/**
 * The usage of the process `pid`. With a `desktop`, what its X clients hold: `xResources` counts all but the
 * clients themselves, and `pixmapMb` their pixmaps.
 */
async function usageOf(pid, desktop) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const shared = [...sharedFiles(pid).values()];
  const usage = {
    rssMb: statusField(status, 'VmRSS') / MB,
    anonMb: statusField(status, 'RssAnon') / MB,
    fds: fs.readdirSync(`/proc/${pid}/fd`).length,
    threads: statusField(status, 'Threads'),
    shmFiles: shared.length,
    shmMb: shared.reduce((sum, size) => sum + size, 0) / MB,
  };
  if (desktop) {
    const {
      clients,
      'pixmap-bytes': pixmapBytes,
      ...held
    } = parseResources(await desktop.send('resources', pid));
    Object.assign(usage, {
      xClients: clients,
      xResources: Object.values(held).reduce((sum, count) => sum + count, 0),
      pixmapMb: pixmapBytes / MB,
      xHeld: held,
    });
  }
  return usage;
}

/** The number and the size of these regions, by their names in /dev/shm. */
function sizeOfRegions(names) {
  let bytes = 0;
  for (const name of names) {
    try {
      bytes += fs.statSync(path.join('/dev/shm', name)).size;
    } catch {
      // freed meanwhile
    }
  }
  return { files: names.length, mb: bytes / MB };
}

module.exports = { usageOf, sizeOfRegions };
