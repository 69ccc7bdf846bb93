// Record mode: writes a scenario file from what the user did, with `wait` lines for the pauses
// between the actions, so that `unit script` replays it at the same pace on the virtual clock.
//
// The pauses are measured on the unit's clock, as the console stamps each line (when it began
// and ended on the unit) and each touch (when it reached the unit): the browser's clock would
// add the network's and the queue's delays. An action without a stamp is placed by the browser's
// clock relative to the one before it.

const MIN_WAIT_MS = 20;
const TAP_MAX_MS = 400;
const TAP_MAX_TRAVEL = 4;
const MOVE_EVERY_MS = 50;

// When an action began and ended on the unit, if the console said: timing is a line's
// {at, startedMs, endedMs} or a touch point {at, unitMs} (stamped when the unit answers).
function unitSpan(timing) {
  const start = timing.startedMs ?? timing.unitMs;
  const end = timing.endedMs ?? timing.unitMs;
  return Number.isFinite(start) && Number.isFinite(end) ? {start, end} : null;
}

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

  // uptimeMs: the unit's clock when the recording starts, when the state tells it.
  start(uptimeMs) {
    this.active = true;
    this.items = [];
    this.startedAt = performance.now();
    this.started = new Date();
    this.uptimeMs = Number.isFinite(uptimeMs) ? uptimeMs : null;
  }

  // A line that ran, with its timing (see unitSpan; the browser's time when there is none).
  addLine(line, timing = {at: performance.now()}) {
    if (this.active) this.items.push({line, timing});
  }

  // A note that goes into the file as a comment.
  addComment(text, timing = {at: performance.now()}) {
    if (this.active) this.items.push({comment: text, timing});
  }

  get count() { return this.items.filter((i) => i.line).length; }

  // The scenario text; ends the recording.
  stop() {
    this.active = false;
    const out = [
      `# Recorded with the unit console on ${this.started.toLocaleString()}.`,
      '# Each `wait` keeps the pause between two actions as it was on the unit\'s clock.',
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
    let last = {unit: this.uptimeMs ?? 0, at: this.startedAt};
    for (const item of this.placed(last)) {
      const pause = item.start - last.unit;
      if (item.line && pause >= MIN_WAIT_MS) out.push(`wait ${roundWait(pause)}`);
      if (item.line) {
        out.push(item.line);
        last = {unit: item.end, at: item.timing.at};
      } else {
        out.push(`# ${item.comment}`);
      }
    }
    return out.join('\n') + '\n';
  }

  // The items with their unit times, in the order they happened on the unit.
  placed(from) {
    let last = from;
    const items = this.items.map((item) => {
      const span = unitSpan(item.timing) || (() => {
        const t = last.unit + (item.timing.at - last.at);
        return {start: t, end: t};
      })();
      last = {unit: span.end, at: item.timing.at};
      return {...item, ...span};
    });
    return items.sort((a, b) => a.start - b.start);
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
// Points are {kind, x, y, at, unitMs}; the lines keep their point, whose unit time may come later.
export class TouchGesture {
  constructor(down) {
    this.points = [{...down, kind: 'down', point: down}];
  }

  move(point) {
    const last = this.points[this.points.length - 1];
    if (last.kind === 'move' && point.at - this.lastKeptMove < MOVE_EVERY_MS) {
      last.x = point.x;
      last.y = point.y;
      return;
    }
    this.lastKeptMove = point.at;
    this.points.push({...point, kind: 'move', point});
  }

  // [{line, point}] for the whole touch.
  end(up) {
    const down = this.points[0];
    const travel = Math.max(...this.points.map((p) => Math.max(Math.abs(p.x - down.x), Math.abs(p.y - down.y))),
                            Math.abs(up.x - down.x), Math.abs(up.y - down.y));
    if (up.at - down.at <= TAP_MAX_MS && travel <= TAP_MAX_TRAVEL) return [{line: `tap ${down.x} ${down.y}`, point: down.point}];
    this.points.push({...up, kind: 'up', point: up});
    return this.points.map((p) => ({line: `${p.kind} ${p.x} ${p.y}`, point: p.point}));
  }
}
