// A small element builder: the screens are plain DOM.

type Child = Node | string | null | undefined | false;
type Attrs = Record<string, string | number | boolean | null | undefined>;

export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  attrs: Attrs = {},
  ...children: Child[]
): HTMLElementTagNameMap[K] {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null || value === undefined || value === false) continue;
    element.setAttribute(name, value === true ? '' : String(value));
  }
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    element.append(child);
  }
  return element;
}

let lastId = 0;
// An id for tying a label or a description to its control.
export function newId(prefix: string): string {
  lastId += 1;
  return `${prefix}-${lastId}`;
}

export function button(text: string, attrs: Attrs = {}): HTMLButtonElement {
  return h('button', { type: 'button', ...attrs }, text);
}

// Waits for the first of several outcomes; each maker receives the settle
// function and returns nothing.
export function until<T>(start: (settle: (value: T) => void) => void): Promise<T> {
  return new Promise<T>((resolve) => {
    let settled = false;
    start((value) => {
      if (settled) return;
      settled = true;
      resolve(value);
    });
  });
}
