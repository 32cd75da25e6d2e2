// The Maths dialog: the calculation behind every number of the hero's
// current decision, as titled groups of lines from the core.
import { useState } from 'preact/hooks';
import { t } from '../../app/i18n';
import type { MathsSection } from '../api';
import './maths.css';

export const MATHS_TITLE = () => t('Maths : le calcul de chaque chiffre', 'Maths: how every number is calculated');
export const MATHS_EMPTY = () => t('Rien à calculer pour l’instant : attends ta prochaine décision.', 'Nothing to calculate yet: wait for your next decision.');

// The sections, read once when the dialog opens (the game stands still while
// it is open); a failure is logged and leaves the list empty.
export function readSections(load: () => MathsSection[]): MathsSection[] {
  try {
    return load().filter((s) => s.lines.length > 0 || s.title !== '');
  } catch (e) {
    console.error('maths', e);
    return [];
  }
}

export function MathsDialog({ load, close }: { load: () => MathsSection[]; close: () => void }) {
  const [sections] = useState(() => readSections(load));
  return (
    <div class="backdrop" onClick={(e) => e.target === e.currentTarget && close()}>
      <div class="dialog maths-dialog" role="dialog" aria-label={MATHS_TITLE()} data-dialog="maths">
        <header>
          <h2>{MATHS_TITLE()}</h2>
          <button onClick={close}>{t('Fermer', 'Close')}</button>
        </header>
        <div class="maths-body">
          {sections.length === 0 ? (
            <p class="muted maths-empty">{MATHS_EMPTY()}</p>
          ) : (
            sections.map((s, i) => (
              <section key={i} class="maths-section">
                <h3>{s.title}</h3>
                {s.lines.map((l, j) => (
                  <p key={j}>{l}</p>
                ))}
              </section>
            ))
          )}
        </div>
      </div>
    </div>
  );
}
