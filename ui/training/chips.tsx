// The row of toggles over a drill screen (topics, kinds): one chip per option,
// pressed when chosen, with the option's hint as tooltip.
import { t } from '../app/i18n';
import type { DrillOption } from './options';

export function DrillChips({ title, options, chosen, toggle }: {
  title: string; options: readonly DrillOption[]; chosen: readonly string[]; toggle: (id: string) => void;
}) {
  return (
    <div class="drill-chips">
      <span class="drill-label">{title}</span>
      {options.map((o) => {
        const on = chosen.includes(o.id);
        return (
          <button key={o.id} class={on ? 'drill-chip on' : 'drill-chip'} aria-pressed={on} title={t(o.hint[0], o.hint[1])} data-option={o.id} onClick={() => toggle(o.id)}>
            {t(o.label[0], o.label[1])}
          </button>
        );
      })}
    </div>
  );
}
