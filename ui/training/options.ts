// The options a drill screen offers as chips (topics, kinds) and the rule
// of their toggles.

export interface DrillOption {
  id: string;
  label: [string, string];
  hint: [string, string];
}

// The chosen ids with `id` switched, in the options' order; the last chosen
// one stays on (the same list comes back).
export function toggled(all: readonly string[], chosen: readonly string[], id: string): string[] {
  const on = chosen.includes(id);
  if (on && chosen.length === 1) return [...chosen];
  return all.filter((x) => (x === id ? !on : chosen.includes(x)));
}

// A click on chip `id` of `chosen`: `apply` gets the new list, unless the
// click changes nothing (the last chosen one clicked).
export function toggleChip(all: readonly string[], chosen: readonly string[], id: string, apply: (next: string[]) => void): void {
  if (chosen.length === 1 && chosen[0] === id) return;
  apply(toggled(all, chosen, id));
}

// A number field's text as typed and the answer the core reads in it (null
// while the field is empty or when it reads as no number).
export interface TypedAnswer {
  text: string;
  typed: number | null;
}

export function setTyped(field: TypedAnswer, text: string, parse: (text: string) => number | null): void {
  field.text = text;
  field.typed = text.trim() === '' ? null : parse(text);
}
