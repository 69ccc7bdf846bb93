// Small helpers for building the page without a framework.

// el('button', {class: 'x', onclick: fn, title: 't'}, 'text', childNode, ...)
export function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (name.startsWith('on') && typeof value === 'function') node.addEventListener(name.slice(2), value);
    else if (name === 'dataset') Object.assign(node.dataset, value);
    else if (value === true) node.setAttribute(name, '');
    else node.setAttribute(name, String(value));
  }
  for (const child of children.flat(Infinity)) {
    if (child === undefined || child === null || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

export function clear(node) {
  while (node.firstChild) node.firstChild.remove();
  return node;
}

export function group(title, ...children) {
  return el('div', {class: 'group'}, title ? el('h3', {}, title) : null, ...children);
}

export function hex(value, digits = 0) {
  const text = (value >>> 0).toString(16).toUpperCase();
  return '0x' + text.padStart(digits, '0');
}

// Makes the tab buttons of a [data-tabs] nav switch the [data-page] siblings of the nav.
export function wireTabs(nav, onChange) {
  const container = nav.parentElement;
  nav.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-tab]');
    if (!button) return;
    for (const b of nav.querySelectorAll('button[data-tab]')) b.classList.toggle('on', b === button);
    for (const page of container.querySelectorAll(':scope > [data-page]'))
      page.classList.toggle('on', page.dataset.page === button.dataset.tab);
    if (onChange) onChange(button.dataset.tab);
  });
}

export function toast(text, kind = '') {
  const box = document.getElementById('toasts');
  const node = el('div', {class: 'toast ' + kind}, text);
  box.append(node);
  setTimeout(() => node.remove(), kind === 'bad' ? 6000 : 3500);
  while (box.children.length > 4) box.firstChild.remove();
}

export function download(filename, blob) {
  const url = URL.createObjectURL(blob);
  const a = el('a', {href: url, download: filename});
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export function stamp(date = new Date()) {
  const p = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${p(date.getMonth() + 1)}${p(date.getDate())}-${p(date.getHours())}${p(date.getMinutes())}${p(date.getSeconds())}`;
}
