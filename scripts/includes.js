// The rules of the house for #include, which the compiler cannot see: includes point downwards only, from addons
// to libs to platform, with no circle between components; code above the platform layer reaches it through its
// include/ folders alone; and the headers of the system's services stay in platform/*/linux and in test support.
// The project's own headers are written in quotes from the root, so that each has one name for these rules.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { findFiles, root } = require('./steps');

const LAYERS = ['platform', 'libs', 'addons'];

// The headers of the system's services, each with the places that may include it.
const IN_PLATFORM = /^(platform\/[^/]+\/linux|tests\/support)\//;
const SYSTEM_HEADERS = [
  // X11, PulseAudio, GStreamer, Cairo, Pango, udev and hidraw.
  [
    /^(X11\/|xcb\/|pulse\/|gst\/|cairo[./]|pango\/|libudev\.h|linux\/hidraw\.h)/,
    IN_PLATFORM,
    'platform/*/linux',
  ],
  // libusb is a dependency of the capture-card library itself, which speaks to the card directly.
  [
    /^libusb(-1\.0\/libusb)?\.h$/,
    /^(tests\/support|libs\/halvoran-capturecard)\//,
    'libs/halvoran-capturecard',
  ],
];

// A service's implementation, which only its own layer and the tests that drive it may see.
const PLATFORM_IMPLEMENTATION = /^platform\/[^/]+\/linux\//;

// C and C++ sources and headers, whatever their ending.
const SOURCES = /\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl|ipp)$/;

/** `addons/halvoran-vireo` for any file of that addon; nothing for a file outside the three layers. */
function componentOf(file) {
  const [layer, name] = file.split('/');
  return LAYERS.includes(layer) && name !== undefined ? `${layer}/${name}` : undefined;
}

const isTest = (file) => /(^|\/)tests\//.test(file);

function includesOf(base, file) {
  const text = fs.readFileSync(path.join(base, file), 'utf8');
  return [...text.matchAll(/^\s*#\s*include\s*([<"][^>"]+[>"])/gm)].map(([, name]) => name);
}

/**
 * The project's file that the include `name` of `file` reaches, as a path from the root, and the faults of how it
 * is written; no file for a header from outside. Quotes look beside the including file first, as the compiler
 * does, and the root is on the include path of both forms.
 */
function resolve(base, file, name) {
  const written = name.slice(1, -1);
  const exists = (candidate) => !candidate.startsWith('../') && fs.existsSync(path.join(base, candidate));
  const beside = path.posix.normalize(path.posix.join(path.posix.dirname(file), written));
  if (name.startsWith('"') && beside !== written && exists(beside)) {
    return { target: beside, faults: [`${file}: ${name} is not written from the root`] };
  }
  if (!exists(path.posix.normalize(written))) return { target: undefined, faults: [] };
  const target = path.posix.normalize(written);
  const faults = [];
  if (name.startsWith('<')) faults.push(`${file}: ${name} is the project's own; write it in quotes`);
  if (target !== written) faults.push(`${file}: ${name} is not written from the root`);
  return { target, faults };
}

/** The first circle among `edges` (a map from a component to the set of those it includes), or nothing. */
function findCircle(edges) {
  const state = new Map(); // 1 while on the current path, 2 once done
  const trail = [];
  const visit = (node) => {
    if (state.get(node) === 2) return undefined;
    if (state.get(node) === 1) return [...trail.slice(trail.indexOf(node)), node];
    state.set(node, 1);
    trail.push(node);
    for (const next of edges.get(node) ?? []) {
      const circle = visit(next);
      if (circle) return circle;
    }
    trail.pop();
    state.set(node, 2);
    return undefined;
  };
  for (const node of edges.keys()) {
    const circle = visit(node);
    if (circle) return circle;
  }
  return undefined;
}

/** Every breach of the rules in the sources under `base`, as lines of text. */
function includeFaults(base = root) {
  const faults = [];
  const edges = new Map();
  for (const file of findFiles(SOURCES, '', base)) {
    const from = componentOf(file);
    for (const name of includesOf(base, file)) {
      const { target, faults: written } = resolve(base, file, name);
      faults.push(...written);
      for (const [header, places, where] of SYSTEM_HEADERS) {
        if (header.test(name.slice(1, -1)) && !places.test(file))
          faults.push(`${file}: ${name} belongs in ${where}`);
      }
      if (target === undefined) continue;
      if (PLATFORM_IMPLEMENTATION.test(target) && !file.startsWith('platform/') && !isTest(file)) {
        faults.push(`${file}: ${name} is an implementation; include its service's platform/*/include`);
      }
      const to = componentOf(target);
      if (from === undefined || to === undefined || to === from || isTest(file)) continue;
      const [fromLayer, toLayer] = [from, to].map((component) => LAYERS.indexOf(component.split('/')[0]));
      if (toLayer > fromLayer) faults.push(`${file}: ${name} points upwards`);
      else if (toLayer === fromLayer && fromLayer === LAYERS.indexOf('addons')) {
        faults.push(`${file}: ${name} is another addon's`);
      }
      if (!edges.has(from)) edges.set(from, new Set());
      edges.get(from).add(to);
    }
  }
  const circle = findCircle(edges);
  if (circle) faults.push(`a circle of includes: ${circle.join(' -> ')}`);
  return faults;
}

module.exports = { includeFaults };
