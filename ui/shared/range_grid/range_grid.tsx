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
  // Painting: a press on a cell, the pointer entering one, a double-click.
  onCellDown?: (index: number) => void;
  onCellEnter?: (index: number) => void;
  onCellDouble?: (index: number) => void;
  marked?: ArrayLike<boolean> | null; // circled cells
  onHover?: (index: number | null) => void;
}

export function RangeGrid(p: RangeGridProps) {
  const model = useMemo(
    () => gridModel(p),
    [p.actions, p.freqs, p.reach, p.reachFloor, p.ev, p.hero, p.hidden, p.backgrounds, p.titles, p.fadeByReach, p.opacity, p.masked],
  );
  const size = p.cellSize ?? 24;
  return (
    <div class={`range-grid${p.dimmed ? ' dimmed' : ''}${p.hidden ? ' hidden' : ''}`} style={{ '--cell': `${size}px` }}>
      <div class="rg-cells" role="grid" aria-label={p.ariaLabel} onMouseLeave={p.onHover ? () => p.onHover!(null) : undefined}>
        {model.cells.map((c) => (
          <div
            key={c.index}
            class={`rg-cell${c.dark ? ' dark' : ''}${c.hero ? ' hero' : ''}${p.marked?.[c.index] ? ' marked' : ''}`}
            style={c.background || c.opacity !== null ? { background: c.background ?? undefined, opacity: c.opacity ?? undefined } : undefined}
            title={c.title}
            data-class={c.index}
            onClick={p.onCell ? () => p.onCell!(c.index) : undefined}
            onMouseDown={p.onCellDown ? (e) => { e.preventDefault(); p.onCellDown!(c.index); } : undefined}
            onMouseEnter={p.onCellEnter || p.onHover ? () => { p.onCellEnter?.(c.index); p.onHover?.(c.index); } : undefined}
            onDblClick={p.onCellDouble ? () => p.onCellDouble!(c.index) : undefined}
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
