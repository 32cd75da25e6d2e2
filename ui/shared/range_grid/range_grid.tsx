// The range grid: 169 cells in the 13 × 13 layout, each coloured by the
// shares of its actions (see actions.ts), with its legend. Every screen that
// draws a range uses this component.
import { useMemo } from 'preact/hooks';
import type { LegendEntry } from './actions';
import { gridModel, type RangeGridData } from './grid_model';
import './range_grid.css';

export interface RangeGridProps extends RangeGridData {
  legend?: boolean; // the legend under the grid (default shown)
  cellSize?: number; // px per cell side, 24 by default
  dimmed?: boolean; // drawn faded (a chart of the side not to act)
  ariaLabel?: string;
  onCell?: (index: number) => void;
}

export function RangeGrid(p: RangeGridProps) {
  const model = useMemo(
    () => gridModel(p),
    [p.actions, p.freqs, p.reach, p.reachFloor, p.ev, p.hero, p.hidden, p.masked],
  );
  const size = p.cellSize ?? 24;
  return (
    <div class={`range-grid${p.dimmed ? ' dimmed' : ''}${p.hidden ? ' hidden' : ''}`} style={{ '--cell': `${size}px` }}>
      <div class="rg-cells" role="grid" aria-label={p.ariaLabel}>
        {model.cells.map((c) => (
          <div
            key={c.index}
            class={`rg-cell${c.dark ? ' dark' : ''}${c.hero ? ' hero' : ''}`}
            style={c.background ? { background: c.background } : undefined}
            title={c.title}
            data-class={c.index}
            onClick={p.onCell ? () => p.onCell!(c.index) : undefined}
          >
            {c.label}
          </div>
        ))}
      </div>
      {p.legend !== false && model.legend.length > 0 && <RangeLegend entries={model.legend} />}
    </div>
  );
}

export function RangeLegend(p: { entries: readonly LegendEntry[] }) {
  return (
    <ul class="rg-legend">
      {p.entries.map((e, k) => (
        <li key={k}>
          <span class="rg-swatch" style={{ background: e.colour }} />
          {e.label}
        </li>
      ))}
    </ul>
  );
}
