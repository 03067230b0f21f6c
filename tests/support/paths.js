// Where the build under test lies. HALVORAN_PRESET chooses it; the default is the release build.
'use strict';

const path = require('node:path');

const preset = process.env.HALVORAN_PRESET ?? 'release';
const root = path.resolve(__dirname, '../..');
const bin = path.join(root, 'build', preset, 'bin');
const dist = path.join(root, 'build', preset === 'release' ? '' : preset, 'dist');

/** The file of a shipped addon: `addonPath('power')`. */
const addonPath = (name) => path.join(dist, `halvoran-${name}.node`);

/** A program or an addon that was built for the tests. */
const binPath = (name) => path.join(bin, name);

module.exports = { preset, root, dist, addonPath, binPath };
