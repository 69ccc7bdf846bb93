// Renders a line with ANSI colour escapes (SGR, "\x1b[...m") as text and coloured spans.
// Other escape sequences are dropped; nothing in the text is taken as HTML.

const SGR = /\x1b\[([0-9;]*)m|\x1b\[[0-9;?]*[A-Za-z]/g;

export function renderAnsi(line) {
  const out = document.createDocumentFragment();
  let style = {fg: null, bg: null, bold: false};
  let at = 0;
  const emit = (text) => {
    if (!text) return;
    if (!style.fg && !style.bg && !style.bold) {
      out.append(text);
      return;
    }
    const span = document.createElement('span');
    span.className = [style.fg && `ansi-${style.fg}`, style.bg && `ansi-bg-${style.bg}`, style.bold && 'ansi-bold']
      .filter(Boolean).join(' ');
    span.textContent = text;
    out.append(span);
  };
  for (const match of line.matchAll(SGR)) {
    emit(line.slice(at, match.index));
    at = match.index + match[0].length;
    if (match[1] === undefined) continue;  // not a colour: dropped
    style = applySgr(style, match[1]);
  }
  emit(line.slice(at));
  return out;
}

function applySgr(style, params) {
  const next = {...style};
  const codes = params === '' ? [0] : params.split(';').map(Number);
  for (const code of codes) {
    if (code === 0) Object.assign(next, {fg: null, bg: null, bold: false});
    else if (code === 1) next.bold = true;
    else if (code === 22) next.bold = false;
    else if (code >= 30 && code <= 37) next.fg = code;
    else if (code >= 90 && code <= 97) next.fg = code - 60;
    else if (code === 39) next.fg = null;
    else if (code >= 40 && code <= 47) next.bg = code;
    else if (code === 49) next.bg = null;
  }
  return next;
}

// The text without escapes, for filtering.
export function stripAnsi(line) {
  return line.replace(SGR, '');
}
