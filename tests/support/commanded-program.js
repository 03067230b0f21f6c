'use strict';

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const readline = require('node:readline');
const { cleanUp } = require('./cleanup');
const { binPath } = require('./paths');

/** A program that greets with one line and answers each command with one. It ends with the test `t`. */
class CommandedProgram {
  #child;
  #closed;
  #lines;

  constructor(t, name, args, env) {
    this.#child = spawn(binPath(name), args, {
      env: { ...process.env, ...env },
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    this.#child.stdin.on('error', () => {}); // the missing answer reports it
    this.#closed = once(this.#child, 'close');
    this.#lines = readline.createInterface(this.#child.stdout)[Symbol.asyncIterator]();
    cleanUp(t, () => this.close());
  }

  get pid() {
    return this.#child.pid;
  }

  async readAnswer() {
    const { value = 'error no answer' } = await this.#lines.next();
    if (value.startsWith('error ')) throw new Error(value);
    return value;
  }

  send(...words) {
    this.#child.stdin.write(`${words.flat().join(' ')}\n`);
    return this.readAnswer();
  }

  async close() {
    this.#child.stdin.end();
    await this.#closed;
  }
}

module.exports = { CommandedProgram };
