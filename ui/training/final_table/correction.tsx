// The correction panel of a class at a node: both solutions' frequencies and
// EVs per action, then why (the decision or the frequency that changes, the
// equity a call of a shove needs, the units). The explorer shows it whole,
// the practice in its compact form (no chip EV column).
import { t } from '../../app/i18n';
import type { Bilingual, CorrectionData } from './api';

const tr = (b: Bilingual) => t(b.fr, b.en);

export function Correction({ data, compact = false }: { data: CorrectionData | null; compact?: boolean }) {
  if (!data) return null;
  if (data.loading) return <p class="ft-correction muted">{t('Chargement de la solution…', 'Loading the solution…')}</p>;
  return (
    <div class={`ft-correction${compact ? ' compact' : ''}`}>
      <h4>{tr(compact ? data.compactTitle : data.title)}</h4>
      <table class="ft-table">
        <thead>
          <tr>
            <th>Action</th>
            <th>ICM</th>
            <th>{t('EV ICM', 'ICM EV')}</th>
            <th>{t('Jetons', 'Chips')}</th>
            {!compact && <th>{t('EV jetons', 'Chip EV')}</th>}
          </tr>
        </thead>
        <tbody>
          {data.rows.map((r, i) => (
            <tr key={i}>
              <td>{tr(r.label)}</td>
              <td class={i === data.bestIcm ? 'best' : ''}>{tr(r.icm)}</td>
              <td>{tr(r.icmEv)}</td>
              <td class={i === data.bestChip ? 'best' : ''}>{tr(r.chip)}</td>
              {!compact && <td>{tr(r.chipEv)}</td>}
            </tr>
          ))}
        </tbody>
      </table>
      <p class="ft-decision">{tr(data.decision)}</p>
      {data.call && <p class="ft-call">{tr(data.call)}</p>}
      <p class="muted ft-ev-note">{tr(data.evNote)}</p>
    </div>
  );
}
