// Record mode: writes a scenario file from what the user did, with `wait` lines for the pauses
// between the actions, so that `unit script` replays it at the same pace on the virtual clock.

const MIN_WAIT_MS = 20;
const TAP_MAX_MS = 400;
const TAP_MAX_TRAVEL = 4;
const MOVE_EVERY_MS = 50;

export class Recorder {
  constructor() {
    this.active = false;
    this.items = [];
    // What led the live unit where it stood when it went on live from a replay:
    // {text (the scenario's lines), atMs, name}; null for a unit that booted.
    this.origin = null;
  }

  // The live unit now is the replay of `name`, which `text` led to unit time `atMs`. A recording
  // under way starts again from there: what it held happened on the unit that was turned off.
  continueFrom(text, atMs, name) {
    this.origin = {text, atMs, name};
    if (!this.active) return;
    this.start(atMs);
    this.addComment(`the unit went on live from the replay of ${name} at ${(atMs / 1000).toFixed(1)} s`);
  }

  // uptimeMs: how long the unit has been running, when the state tells it.
  start(uptimeMs) {
    this.active = true;
    this.items = [];
    this.startedAt = performance.now();
    this.started = new Date();
    this.uptimeMs = Number.isFinite(uptimeMs) ? uptimeMs : null;
  }

  // A line that ran ({line, at}) or a note that goes into the file as a comment.
  addLine(line, at = performance.now()) {
    if (this.active) this.items.push({line, at});
  }

  addComment(text, at = performance.now()) {
    if (this.active) this.items.push({comment: text, at});
  }

  get count() { return this.items.filter((i) => i.line).length; }

  // The scenario text; ends the recording.
  stop() {
    this.active = false;
    const out = [
      `# Recorded with the unit console on ${this.started.toLocaleString()}.`,
      '# Each `wait` keeps the pause between two actions as it was.',
      ...this.opening(),
    ];
    const sinceOrigin = this.uptimeMs - (this.origin?.atMs ?? 0);
    if (this.uptimeMs !== null) {
      out.push(`# The unit had been running for ${(this.uptimeMs / 1000).toFixed(1)} s when the recording started.`);
      if (sinceOrigin > 0) out.push(`wait ${roundWait(sinceOrigin)}`);
    } else {
      out.push('# How long the unit had been running was not known: let the home screen come up first.');
      out.push('wait 6000');
    }
    let last = this.startedAt;
    for (const item of this.items) {
      const pause = item.at - last;
      if (item.line && pause >= MIN_WAIT_MS) out.push(`wait ${roundWait(pause)}`);
      if (item.line) {
        out.push(item.line);
        last = item.at;
      } else {
        out.push(`# ${item.comment}`);
      }
    }
    return out.join('\n') + '\n';
  }

  // How the unit came to run: it booted, or it went on live from a replayed scenario.
  opening() {
    if (!this.origin) return ['boot'];
    return [`# The unit went on live from the replay of ${this.origin.name}: its lines up to there.`,
      ...this.origin.text.replace(/\n$/, '').split('\n'), '# The live unit from here on.'];
  }
}

function roundWait(ms) {
  return Math.max(0, Math.round(ms / 10) * 10);
}

// Collects one touch from down to up and turns it into scenario lines: a quick touch that did
// not travel is a `tap`; anything else is down, the moves (one per 50 ms at most) and up.
export class TouchGesture {
  constructor(x, y, at = performance.now()) {
    this.points = [{kind: 'down', x, y, at}];
  }

  move(x, y, at = performance.now()) {
    const last = this.points[this.points.length - 1];
    if (last.kind === 'move' && at - this.lastKeptMove < MOVE_EVERY_MS) {
      last.x = x;
      last.y = y;
      return;
    }
    this.lastKeptMove = at;
    this.points.push({kind: 'move', x, y, at});
  }

  // [{line, at}] for the whole touch.
  end(x, y, at = performance.now()) {
    const down = this.points[0];
    const travel = Math.max(...this.points.map((p) => Math.max(Math.abs(p.x - down.x), Math.abs(p.y - down.y))),
                            Math.abs(x - down.x), Math.abs(y - down.y));
    if (at - down.at <= TAP_MAX_MS && travel <= TAP_MAX_TRAVEL) return [{line: `tap ${down.x} ${down.y}`, at: down.at}];
    this.points.push({kind: 'up', x, y, at});
    return this.points.map((p) => ({line: `${p.kind} ${p.x} ${p.y}`, at: p.at}));
  }
}
