// npm run build: everything that is shipped, into build/dist.
'use strict';

const { build, install } = require('./steps');

install('build');
build('release', 'dist');
console.log('\nBuilt build/dist.');
