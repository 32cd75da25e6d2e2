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
