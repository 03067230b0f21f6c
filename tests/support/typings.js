'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { root } = require('./paths');

/** The short names of all addons. */
const addonNames = fs
  .readdirSync(path.join(root, 'addons'))
  .map((folder) => folder.replace(/^halvoran-/, ''));

const typingsPath = (name) => path.join(root, 'addons', `halvoran-${name}`, 'index.d.ts');

/** The names of the events that an addon's typings declare, the runtime's own included. */
function declaredEvents(name) {
  const own = fs.readFileSync(typingsPath(name), 'utf8').match(/(?<=^  )[A-Z][A-Z0-9_]*(?=\()/gm) ?? [];
  return [...own, 'LOG', 'THROW_ERROR'];
}

module.exports = { addonNames, typingsPath, declaredEvents };
